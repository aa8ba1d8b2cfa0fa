#pragma once

#include <memory>

namespace model {

class CoachItem;
class TeamItem;
class TeamItemCoachesTable;

// Adds the coach to the team's coaches with his default job; nothing is saved.
std::shared_ptr<TeamItemCoachesTable> addSelectedTeamCoach(TeamItem& team,
                                                           const std::shared_ptr<CoachItem>& coach);

}  // namespace model
