#pragma once

#include "model/generated/tournament_application_player_table_generated.h"

namespace model {

class TournamentApplicationPlayerTable : public TournamentApplicationPlayerTableGenerated {
 public:
  // ---- Club teams, followed players, standings and screens ----
  // The player's full name.
  [[nodiscard]] QString toString() const override;
};

}  // namespace model
