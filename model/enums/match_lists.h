#pragma once

#include "model/enums/client_enums.h"
#include "model/enums/e_match_event_type.h"
#include "model/enums/e_match_status.h"

#include <memory>
#include <optional>
#include <vector>

namespace model {

// The statuses of a named list (the shared values): broadcastSafeTime is inBreak, cancelled,
// notStarted, over (the statuses in which a broadcast screen may put a general banner on air).
[[nodiscard]] std::vector<std::shared_ptr<const EMatchStatus>> matchStatus(
    EMatchStatusListTypes list);

// The event types of a named list (the shared values); callers only ask whether a type is in it.
[[nodiscard]] std::vector<std::shared_ptr<const EMatchEventType>> eventsTypes(
    EMatchEventsListTypes list);

// Whether the list holds the value (equality of enumeration values).
template <class E>
[[nodiscard]] bool containsValue(const std::vector<std::shared_ptr<const E>>& list,
                                 const E& value) {
  for (const auto& candidate : list) {
    if (candidate->equal(value)) return true;
  }
  return false;
}

// The family of banner templates offered for a match event: goal, own goal, penalty,
// substitution and the two cards have one; other event types none.
[[nodiscard]] std::optional<EMatchEventFilter> matchEventFilterFor(
    const EMatchEventType& eventType);

}  // namespace model
