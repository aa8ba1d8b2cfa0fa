#pragma once

#include "platform/routing/route.h"

#include <optional>

namespace routing {

// What a navigator reports to its route observers after each change of its top route.
struct RouteChange {
  enum class Kind {
    Push,     // `current` was pushed over `previous`
    Pop,      // `previous` (and perhaps routes under it) left; `current` is on top again
    Replace,  // `current` took the place of `previous`
    Reset,    // `current` is now the only route; every other one left
  };

  Kind kind = Kind::Push;
  Route current;
  // The route on top before the change; none when the stack was empty.
  std::optional<Route> previous;
};

}  // namespace routing
