// The match's periods on a minute scale, event minutes on it, and the score from events.
#include "model/effective_rules.h"
#include "model/enums/e_match_event_type.h"
#include "model/match_event.h"
#include "model/match_item.h"
#include "model/playoff_match_numbering.h"
#include "model/rule_set_item.h"
#include "model/tournament_stage.h"

namespace model {

namespace {

constexpr std::int64_t kRulesPlayOff = 1;

// The period layout of the rules in force (the effective rule set: match, stage, tournament
// chain, author, else two periods of 45 minutes).
struct PeriodRules {
  int totalPeriods = 2;
  int periodDuration = 45;
  int extraTimeCount = 0;
  int extraTimeDuration = 0;
  bool penaltySeries = false;
};

PeriodRules effectivePeriodRules(const MatchItem& match) {
  const std::shared_ptr<const RuleSetItem> rules = effectiveRulesOfMatch(match);
  return {static_cast<int>(rules->totalPeriods()), static_cast<int>(rules->periodDuration()),
          static_cast<int>(rules->extraTimeCount()), static_cast<int>(rules->extraTimeDuration()),
          rules->penaltySeries()};
}

// Lengths of the periods in order: the regular ones, then extra time when it has a length.
std::vector<int> periodLengths(const PeriodRules& rules) {
  std::vector<int> lengths;
  for (int i = 0; i < rules.totalPeriods; ++i) lengths.push_back(rules.periodDuration);
  for (int i = 0; i < rules.extraTimeCount; ++i) lengths.push_back(rules.extraTimeDuration);
  return lengths;
}

bool countsForScore(const MatchEvent& event) {
  const std::int64_t type = playoffStoredEnumValue(event, QStringLiteral("eventType"));
  if (type == static_cast<std::int64_t>(EMatchEventType::Code::goal)) return true;
  if (type == static_cast<std::int64_t>(EMatchEventType::Code::ownGoal)) return true;
  return type == static_cast<std::int64_t>(EMatchEventType::Code::penalty) && event.goalByPenalty();
}

}  // namespace

MatchTimeMap MatchItem::timeMap() const {
  MatchTimeMap map;
  int running = 0;
  int period = 1;
  for (const int length : periodLengths(effectivePeriodRules(*this))) {
    map[period++] = {running, running + length};
    running += length;
  }
  return map;
}

int MatchItem::getPeriodNumberByMinute(int minute) const {
  const std::vector<int> lengths = periodLengths(effectivePeriodRules(*this));
  int sum = 0;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    sum += lengths[i];
    if (sum >= minute) return static_cast<int>(i) + 1;
  }
  return static_cast<int>(lengths.size()) + 1;
}

bool MatchItem::checkIfEndOfPeriod(MatchEvent& event, int minute) const {
  const PeriodRules rules = effectivePeriodRules(*this);
  int sum = 0;
  bool end = false;
  for (int i = 0; i < rules.totalPeriods && !end; ++i) {
    sum += rules.periodDuration;
    if (sum == minute) end = true;
    if (minute < sum) break;
  }
  if (!end && minute >= sum) {
    for (int i = 0; i < rules.extraTimeCount; ++i) {
      sum += rules.extraTimeDuration;
      if (sum == minute) {
        end = true;
        break;
      }
    }
  }
  // Added time exists only at the end of a period.
  if (!end) event.setAddMinutes(0);
  return end;
}

std::pair<int, int> MatchItem::calcEventScore(const EventList* allEvents,
                                              const EventList* controllerEvents) const {
  if (controllerEvents != nullptr) return calcEventScoreStatic(*controllerEvents, *this);
  if (allEvents != nullptr) return calcEventScoreStatic(*allEvents, *this);
  return {0, 0};
}

std::pair<int, int> MatchItem::calcEventScoreStatic(const EventList& events,
                                                    const MatchItem& match) {
  int home = 0;
  int away = 0;
  for (const auto& event : events) {
    if (!event || !countsForScore(*event)) continue;
    // An own goal counts for the side it resolves to: the event names the credited team.
    switch (match.eventSide(*event)) {
      case MatchEventSide::home:
        ++home;
        break;
      case MatchEventSide::away:
        ++away;
        break;
      case MatchEventSide::none:
        break;
    }
  }
  return {home, away};
}

bool MatchItem::penaltySeriesAllowed() const {
  if (effectivePeriodRules(*this).penaltySeries) return true;
  const auto stage = tournamentStage();
  return !stage->isEmpty() &&
         playoffStoredEnumValue(*stage, QStringLiteral("tournamentRules")) == kRulesPlayOff &&
         stage->roundCount() < 2;
}

int MatchEvent::playMinute() const {
  const std::int64_t value = minute() + (seconds() >= 1 ? 1 : 0);
  return value < 0 ? 0 : static_cast<int>(value);
}

int MatchEvent::playAddMinute() const {
  const std::int64_t value = addMinutes() + (addSeconds() >= 1 ? 1 : 0);
  return value < 0 ? 0 : static_cast<int>(value);
}

int MatchEvent::getPeriodFromTime(const MatchItem& match) const {
  const MatchTimeMap map = match.timeMap();
  if (map.empty()) return 0;
  const int shown = playMinute();
  int result = 0;
  for (const auto& [period, span] : map) {
    if (span.firstMin <= shown && shown <= span.lastMin) result = period;
  }
  return result == 0 ? map.rbegin()->first : result;
}

MatchPlayTime MatchEvent::playTime(const MatchItem& match) const {
  const MatchTimeMap map = match.timeMap();
  const int shown = playMinute();
  const int shownAdd = playAddMinute();
  if (map.empty()) return {static_cast<int>(periodNumber()), shown, shownAdd};
  int period = static_cast<int>(periodNumber());
  const auto stored = map.find(period);
  if (stored == map.end() || shown < stored->second.firstMin || shown > stored->second.lastMin) {
    period = getPeriodFromTime(match);
  }
  const auto found = map.find(period);
  if (found != map.end() && shown > found->second.lastMin) {
    // Beyond the end of the last period: the period's end plus the whole overshoot as added
    // time (95' of 2 x 45 reads 90'+5).
    const int end = found->second.lastMin;
    return {period, end, shownAdd + (shown - end)};
  }
  return {period, shown, shownAdd};
}

}  // namespace model
