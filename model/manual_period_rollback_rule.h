#pragma once

#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace model {

enum class ManualPeriodRollbackVerdict { notNeeded, rollback, blockedByRecordedPlay };
[[nodiscard]] QString toString(ManualPeriodRollbackVerdict verdict);

// Whether an event type is play recorded by the operator: everything but the phase events
// (4, 5, 6, 7, 12, 13), the net timer (28, 29) and goalkeeper changes (34).
[[nodiscard]] bool isRecordedPlayTypeValue(int typeValue);

template <class Event>
struct ManualPeriodRollbackPlan {
  ManualPeriodRollbackVerdict verdict = ManualPeriodRollbackVerdict::notNeeded;
  // Main status events to undo, newest first.
  std::vector<Event> statusEventsToUndo;
  // Those events and the net timer events of the periods they opened.
  std::vector<Event> eventsToDelete;
  std::vector<Event> blockingEvents;
};

template <class Event, class Time>
struct ManualPeriodRollbackAccessors {
  std::function<int(const Event&)> typeValue;
  std::function<int(const Event&)> periodNumber;
  std::function<Time(const Event&)> orderingTime;
  std::function<Time(const Event&)> date;
};

namespace manual_period_rollback_detail {

struct StateAfter {
  int period = 0;
  int status = 0;
};

// Period and status that a main status event leaves the match in; none for other types.
inline std::optional<StateAfter> stateAfter(int type, int period) {
  const int p = period < 1 ? 1 : period;
  switch (type) {
    case 4:
      return StateAfter{1, 1};
    case 6:
      return StateAfter{p, 1};
    case 7:
      return StateAfter{p, 2};
    case 12:
      return StateAfter{p, 3};
    case 13:
      return StateAfter{p, 2};
    case 5:
      return StateAfter{0, 2};
    default:
      return std::nullopt;
  }
}

inline bool isMainStatusType(int type) {
  return type == 4 || type == 5 || type == 6 || type == 7 || type == 12 || type == 13;
}

}  // namespace manual_period_rollback_detail

// Plans taking a net-time match back to the status and period the operator chose: the phase
// events after the last point where the match was in that state go, with the net timer events
// of the periods they opened; recorded play after that point blocks the change.
template <class Event, class Time>
ManualPeriodRollbackPlan<Event> planManualPeriodRollback(
    const std::vector<Event>& events, const ManualPeriodRollbackAccessors<Event, Time>& access,
    int previousStatus, int previousPeriod, int targetStatus, int targetPeriod) {
  namespace detail = manual_period_rollback_detail;
  ManualPeriodRollbackPlan<Event> plan;
  if (targetStatus == previousStatus && targetPeriod == previousPeriod) return plan;
  if (targetStatus < 1 || targetStatus > 3 || targetPeriod < 1) return plan;

  std::vector<Event> main;
  for (const Event& event : events) {
    if (detail::isMainStatusType(access.typeValue(event))) main.push_back(event);
  }
  std::stable_sort(main.begin(), main.end(), [&](const Event& a, const Event& b) {
    return access.orderingTime(a) < access.orderingTime(b);
  });
  if (main.empty()) return plan;

  const auto isTarget = [&](std::size_t k) {
    if (k == 0) return false;
    const Event& event = main[k - 1];
    const auto state = detail::stateAfter(access.typeValue(event), access.periodNumber(event));
    return state && state->period == targetPeriod && state->status == targetStatus;
  };
  if (isTarget(main.size())) return plan;
  std::size_t point = 0;
  for (std::size_t k = main.size() - 1; k >= 1; --k) {
    if (isTarget(k)) {
      point = k;
      break;
    }
  }
  if (point == 0) return plan;

  for (std::size_t i = main.size(); i > point; --i) plan.statusEventsToUndo.push_back(main[i - 1]);
  plan.eventsToDelete = plan.statusEventsToUndo;
  for (const Event& status : plan.statusEventsToUndo) {
    const int type = access.typeValue(status);
    if (type != 4 && type != 6 && type != 12) continue;
    for (const Event& event : events) {
      const int eventType = access.typeValue(event);
      if (eventType != 28 && eventType != 29) continue;
      if (access.periodNumber(event) != access.periodNumber(status)) continue;
      if (std::find(plan.eventsToDelete.begin(), plan.eventsToDelete.end(), event) ==
          plan.eventsToDelete.end()) {
        plan.eventsToDelete.push_back(event);
      }
    }
  }
  Time cutOff = access.date(plan.statusEventsToUndo.front());
  for (const Event& status : plan.statusEventsToUndo)
    cutOff = std::min(cutOff, access.date(status));
  for (const Event& event : events) {
    if (!isRecordedPlayTypeValue(access.typeValue(event))) continue;
    if (cutOff < access.date(event) || access.periodNumber(event) > targetPeriod) {
      plan.blockingEvents.push_back(event);
    }
  }
  if (!plan.blockingEvents.empty()) {
    plan.verdict = ManualPeriodRollbackVerdict::blockedByRecordedPlay;
  } else {
    plan.verdict = ManualPeriodRollbackVerdict::rollback;
  }
  return plan;
}

}  // namespace model
