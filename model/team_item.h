#pragma once

#include "model/generated/team_item_generated.h"
#include "model/obj_rights_table.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace model {

class TeamItem final : public TeamItemGenerated {
 public:
  ~TeamItem() override;

  // -- Players, teams and tournament teams --
  // The team colour as 32-bit ARGB; none when it has none (stored as 0).
  [[nodiscard]] std::optional<std::uint32_t> teamColorValue() const;
  void setTeamColorValue(std::optional<std::uint32_t> color);
  // The birth year of the oldest players as text; "" when it is not a real year.
  [[nodiscard]] QString maxYearString() const;
  // The name, then the birth year when it is a youth team's (after 2000).
  [[nodiscard]] QString toString() const override;
  [[nodiscard]] QStringList searchFieldList() const override;
  [[nodiscard]] bool isFieldRequired(const QString& name) const override;
  // The current user's rights on the team; an empty table while no rights controller is there.
  [[nodiscard]] ObjRightsTable rights() const;
  [[nodiscard]] QCoro::Task<> refreshRights();
};

}  // namespace model
