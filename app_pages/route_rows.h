#pragma once

#include <span>

namespace app_pages {

// What a route does beyond showing its screen.
enum RouteFlag : unsigned {
  // Slides in (300 ms) instead of the navigator's fade-in.
  kSlide = 1U << 0U,
  // The back-swipe gesture may not close the route.
  kNoBackSwipe = 1U << 1U,
  // The back action does not close the route.
  kPinned = 1U << 2U,
  // The route's VideoStreamingBinding leaves the live layers to be started by the screen.
  kDeferLiveLayerInit = 1U << 3U,
};

// One route of the application, as the table lists it.
struct RouteRow {
  // Matched exactly, letter case included.
  const char* name;
  // The class of the screen its page shows.
  const char* screen;
  // The binding classes whose controllers the screen finds, in order, separated by ",";
  // empty when the screen needs none of its own.
  const char* bindings;
  unsigned flags;
};

// Every route, in table order.
[[nodiscard]] std::span<const RouteRow> routeRows();

}  // namespace app_pages
