#include "model/team_coach_selection.h"

#include "model/coach_item.h"
#include "model/team_item.h"
#include "model/team_item_coaches_table.h"

namespace model {

std::shared_ptr<TeamItemCoachesTable> addSelectedTeamCoach(
    TeamItem& team, const std::shared_ptr<CoachItem>& coach) {
  auto row = std::make_shared<TeamItemCoachesTable>();
  if (coach) {
    row->setCoachId(coach->id());
    row->setCoachJobId(coach->defaultJobId());
  }
  team.coachesTable().addRow(row);
  return row;
}

}  // namespace model
