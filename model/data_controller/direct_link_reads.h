#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace model {

// The object of a direct (short) link: "linkObjectId" ("<id>.<ServerTypeName>") of the first
// record of that name that is not deleted; none for a blank name or when there is none.
[[nodiscard]] QCoro::Task<std::optional<QString>> findDirectLinkByName(QString name);

// The main tournament of a regular tournament that started last, among those not deleted.
[[nodiscard]] QCoro::Task<std::optional<QString>> findLatestMainTournamentOfRegular(
    QString regularTournamentId);

}  // namespace model
