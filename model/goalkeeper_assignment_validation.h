#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace model {

class MatchEvent;
class MatchItem;

using MatchEventList = std::vector<std::shared_ptr<MatchEvent>>;

// The refusal of a second goalkeeper of one team at the same moment (a 409 refusal, as the
// server would answer).
[[nodiscard]] QString goalkeeperConflictMessage();

// The first event of `others` that assigns another goalkeeper to the event's team at the same
// minute and added minute of the same period; null when there is none or the event is no
// goalkeeper assignment. A period that cannot be told (no rules, no recorded period) matches
// every period. The match, when given, supplies the rules and the teams behind the sides'
// tournament teams.
[[nodiscard]] std::shared_ptr<MatchEvent> conflictingGoalkeeper(const MatchEvent& event,
                                                                const MatchEventList& others,
                                                                const MatchItem* match = nullptr);

// Throws zym::ZymApiException (409, goalkeeperConflictMessage) when there is a conflict.
void ensureValidGoalkeeper(const MatchEvent& event, const MatchEventList& others,
                           const MatchItem* match = nullptr);

// Throws at the first event of the list that conflicts with another one of the list.
void ensureValidGoalkeeperAssignments(const MatchEventList& events,
                                      const MatchItem* match = nullptr);

// Copies of the events; goalkeeper assignments without a recorded period get the period of
// their minute under the match's rules. A period already recorded is kept: the operator may
// have set it on purpose (a change at the very start of the second half). The originals are
// not changed.
[[nodiscard]] MatchEventList prepareLineupGoalkeepers(const MatchEventList& events,
                                                      const MatchItem& match);

}  // namespace model
