#include "model/goalkeeper_assignment_validation.h"

#include "data_framework/transport/zym_api_exception.h"
#include "model/effective_rules.h"
#include "model/id_text.h"
#include "model/match_event.h"
#include "model/match_item.h"
#include "model/rule_set_item.h"

#include <QHash>

#include <optional>

namespace model {
namespace {

constexpr std::int64_t kNewGoalkeeper = 34;  // EMatchEventType newGoalkeeper

bool isLiveAssignment(const MatchEvent& event) {
  return event.intValue(QStringLiteral("eventType")) == kNewGoalkeeper &&
         event.docState() != zym::ZymDataItemDocState::deleted;
}

// The period in which a minute falls: the regular periods, then the extra periods when they
// have a length. A minute exactly at the start of a later period still belongs to the one
// before when added time is present; beyond the last period it is the last one. 0 without
// usable rules. (Event entry computes periods the same way.)
std::int64_t periodOfMinute(std::int64_t minute, bool addedTime, const RuleSetItem* rules) {
  if (!rules || rules->periodDuration() <= 0 || rules->totalPeriods() <= 0) return 0;
  std::vector<std::int64_t> lengths(static_cast<std::size_t>(rules->totalPeriods()),
                                    rules->periodDuration());
  if (rules->extraTimeDuration() >= 1) {
    for (std::int64_t i = 0; i < rules->extraTimeCount(); ++i) {
      lengths.push_back(rules->extraTimeDuration());
    }
  }
  std::int64_t start = 0;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    const auto period = static_cast<std::int64_t>(i + 1);
    if (minute == start && period > 1 && addedTime) return period - 1;
    if (minute < start + lengths[i]) return period;
    start += lengths[i];
  }
  return static_cast<std::int64_t>(lengths.size());
}

bool hasAddedTime(const MatchEvent& event) {
  return event.addMinutes() >= 1 || event.addSeconds() > 0;
}

std::int64_t periodOf(const MatchEvent& event, const RuleSetItem* rules) {
  if (event.periodNumber() >= 1) return event.periodNumber();
  return periodOfMinute(event.minute(), hasAddedTime(event), rules);
}

std::optional<QString> directTeam(const MatchEvent& event, const MatchItem* match) {
  if (holdsId(event.teamId())) return event.teamId();
  const QString tournamentTeam = event.tournamentTeamId();
  if (match && holdsId(tournamentTeam)) {
    if (tournamentTeam == match->tournamentTeamHomeId()) return match->teamHomeId();
    if (tournamentTeam == match->tournamentTeamAwayId()) return match->teamAwayId();
  }
  return std::nullopt;
}

bool sameTeam(const MatchEvent& a, const MatchEvent& b, const MatchItem* match) {
  if (holdsId(a.tournamentTeamId()) && holdsId(b.tournamentTeamId())) {
    return a.tournamentTeamId() == b.tournamentTeamId();
  }
  const auto first = directTeam(a, match);
  const auto second = directTeam(b, match);
  return first && holdsId(*first) && second && *first == *second;
}

// Each real id once, at its first position, holding the last event seen with it; events
// without an id after them, in their order.
MatchEventList deduplicated(const MatchEventList& events) {
  MatchEventList withId;
  MatchEventList withoutId;
  QHash<QString, std::size_t> position;
  for (const auto& event : events) {
    if (!event) continue;
    if (!holdsId(event->id())) {
      withoutId.push_back(event);
      continue;
    }
    const auto found = position.constFind(event->id());
    if (found == position.constEnd()) {
      position.insert(event->id(), withId.size());
      withId.push_back(event);
    } else {
      withId[*found] = event;
    }
  }
  withId.insert(withId.end(), withoutId.begin(), withoutId.end());
  return withId;
}

[[noreturn]] void throwConflict() {
  throw zym::ZymApiException(zym::ZymApiError{.code = 409, .message = goalkeeperConflictMessage()});
}

}  // namespace

QString goalkeeperConflictMessage() {
  return QStringLiteral(
      "Two goalkeepers cannot be assigned to the same team in the same minute of a period. "
      "Change the minute or remove the extra assignment.");
}

std::shared_ptr<MatchEvent> conflictingGoalkeeper(const MatchEvent& event,
                                                  const MatchEventList& others,
                                                  const MatchItem* match) {
  if (!isLiveAssignment(event)) return nullptr;
  const std::shared_ptr<const RuleSetItem> rules = match ? effectiveRulesOfMatch(*match) : nullptr;
  const std::int64_t period = periodOf(event, rules.get());
  for (const auto& other : deduplicated(others)) {
    if (other.get() == &event) continue;
    if (holdsId(event.id()) && other->id() == event.id()) continue;
    if (!isLiveAssignment(*other) || other->matchId() != event.matchId()) continue;
    if (!sameTeam(event, *other, match)) continue;
    if (other->minute() != event.minute() || other->addMinutes() != event.addMinutes()) continue;
    const std::int64_t otherPeriod = periodOf(*other, rules.get());
    if (otherPeriod == period || otherPeriod == 0 || period == 0) return other;
  }
  return nullptr;
}

void ensureValidGoalkeeper(const MatchEvent& event, const MatchEventList& others,
                           const MatchItem* match) {
  if (conflictingGoalkeeper(event, others, match)) throwConflict();
}

void ensureValidGoalkeeperAssignments(const MatchEventList& events, const MatchItem* match) {
  const MatchEventList unique = deduplicated(events);
  for (const auto& event : unique) {
    if (conflictingGoalkeeper(*event, unique, match)) throwConflict();
  }
}

MatchEventList prepareLineupGoalkeepers(const MatchEventList& events, const MatchItem& match) {
  MatchEventList out;
  out.reserve(events.size());
  std::shared_ptr<const RuleSetItem> rules;
  for (const auto& event : events) {
    if (!event) continue;
    auto copy = event->cloneAs<MatchEvent>();
    if (copy->intValue(QStringLiteral("eventType")) == kNewGoalkeeper && copy->periodNumber() < 1) {
      if (!rules) rules = effectiveRulesOfMatch(match);
      const std::int64_t period = periodOfMinute(copy->minute(), hasAddedTime(*copy), rules.get());
      if (period > 0) copy->setPeriodNumber(period);
    }
    out.push_back(std::move(copy));
  }
  return out;
}

}  // namespace model
