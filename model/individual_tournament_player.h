#pragma once

#include "model/generated/individual_tournament_player_generated.h"

namespace model {

class IndividualTournamentPlayer : public IndividualTournamentPlayerGenerated {
 public:
  // ---- Club teams, followed players, standings and screens ----
  // The player's text form, " - " and this row's id.
  [[nodiscard]] QString toString() const override;
};

}  // namespace model
