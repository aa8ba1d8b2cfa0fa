#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace model {

class MatchItem;
class TournamentTeamMovementRulesItem;

using MovementRuleList = std::vector<std::shared_ptr<TournamentTeamMovementRulesItem>>;

// Labels of play-off sides that a movement rule will fill, made from what is loaded and cached
// only: an unloaded field or uncached record gives an empty label or the neutral answer.

// Attaches to each match the rules whose target stage is the match's stage; the list replaces
// an earlier one and lives as long as the match.
void attachMatchSlotRules(const std::vector<std::shared_ptr<MatchItem>>& matches,
                          const MovementRuleList& rules);
[[nodiscard]] bool isPlayoffMatchSlot(const MatchItem& match);
[[nodiscard]] bool matchSideIsResolved(const MatchItem& match, bool away);
[[nodiscard]] bool matchSideHasTeam(const MatchItem& match, bool away);
[[nodiscard]] QString matchSlotSourceLabel(const MatchItem& match, bool away);
[[nodiscard]] QString movementRuleSourceLabel(const TournamentTeamMovementRulesItem& rule);
[[nodiscard]] QString matchUnresolvedSideLabel(const MatchItem& match, bool away);
[[nodiscard]] bool matchTournamentApplicationsApplicable(const MatchItem& match);

}  // namespace model
