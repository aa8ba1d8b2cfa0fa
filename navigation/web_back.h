#pragma once

#include "navigation/back_hop.h"

#include <QString>

#include <functional>
#include <optional>

namespace navigation {

// The back action of the pages that leave through it, and the hop the bottom menu remembers
// when it switches pages. UI thread only.
class WebBack final {
 public:
  WebBack() = delete;

  struct LeaveOptions {
    // Runs once before the page is popped.
    std::function<void()> beforePop;
    // Accepted for the callers that pass it; leaving does not use it.
    std::optional<BackHop> parentWhenLast;
  };

  // Runs beforePop, then pops the current page through the data navigator (its default
  // action applies on the last page).
  static void leave(const LeaveOptions& options = {});
  // Remembers the hop of `route` unless the route is empty or "/"; an empty id gives a hop
  // without id.
  static void remember(const QString& route, const std::optional<QString>& id);
  // The remembered hop; none at start.
  [[nodiscard]] static std::optional<BackHop> remembered();
  static void forget();
};

}  // namespace navigation
