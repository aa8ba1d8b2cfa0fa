#pragma once

#include "model/generated/tournament_generated.h"
#include "model/obj_rights_table.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace model {

class PageSettingsItem;

class Tournament final : public TournamentGenerated {
 public:
  ~Tournament() override;

  // -- Display names, inheritance from the main event --
  // The name with the season appended unless the name already carries it.
  [[nodiscard]] QString displayName() const;
  // The short name when there is one, else the name.
  [[nodiscard]] QString autoName() const;
  [[nodiscard]] QString displayAutoName() const;
  [[nodiscard]] QString toString() const override;
  [[nodiscard]] QStringList searchFieldList() const override;
  // The current user's rights on the record (an empty table without a rights controller).
  [[nodiscard]] ObjRightsTable rights() const;
  [[nodiscard]] QCoro::Task<> refreshRights();

  // Own page settings, else the main event's.
  [[nodiscard]] std::shared_ptr<PageSettingsItem> effectivePageSettings() const;
  // A child tournament follows its main event when the main event is loaded.
  [[nodiscard]] bool hideRostersDuringRegistrationEffective() const;
  // As above, reading an uncached main event from the server first.
  [[nodiscard]] QCoro::Task<bool> hideRostersDuringRegistrationEffectiveAsync() const;
  // The number of the tournament's teams as the server counts them (0 when it gives none).
  [[nodiscard]] QCoro::Task<std::int64_t> getTeamsCount() const;
  // Defaults of a new tournament that the server expects from the client.
  void applyServerNewDefaults();

 private:
  // The referenced season's name; "" when none is set or cached.
  [[nodiscard]] QString displaySeason() const;
};

}  // namespace model
