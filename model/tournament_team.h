#pragma once

#include "model/generated/tournament_team_generated.h"

#include <QString>

namespace model {

class TournamentTeam final : public TournamentTeamGenerated {
 public:
  ~TournamentTeam() override;

  // -- Players, teams and tournament teams --
  // The additional name when there is one, else the team's name.
  [[nodiscard]] QString getteamname() const;
  [[nodiscard]] QString toString() const override;
  // Whether the team's birth year is shown beside its name.
  [[nodiscard]] bool shouldShowMaxAgePlate() const;
};

}  // namespace model
