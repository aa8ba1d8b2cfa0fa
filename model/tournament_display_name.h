#pragma once

#include <QString>

namespace model {

// The one way every screen names a tournament: its name, then the season after a space,
// unless the name already carries that season (2023-24, 2023 – 2024 and 2023/2024 are one
// season). A four-digit season that stands in the name as a birth year ("2012 г.р.") does
// not count as carried.
[[nodiscard]] QString formatTournamentDisplayName(const QString& name, const QString& season);

}  // namespace model
