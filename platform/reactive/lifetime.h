#pragma once

namespace reactive {

// How long a registered controller lives.
enum class Lifetime {
  // Until the route that was being built when it was put leaves the navigation stack (until
  // it is removed, when it was put outside any route).
  Route,
  // For the life of the registry; removed only by force.
  Permanent,
};

}  // namespace reactive
