#pragma once

#include "model/generated/tournament_standing_generated.h"

#include <memory>
#include <vector>

namespace model {

class TournamentStanding : public TournamentStandingGenerated {
 public:
  // ---- Club teams, followed players, standings and screens ----
  // The rows of the table by position, lowest first.
  [[nodiscard]] std::vector<std::shared_ptr<TournamentStandingTable>> rowsSortedByPosition() const;
};

}  // namespace model
