#pragma once

#include "platform/reactive/controller_registry.h"
#include "platform/routing/route.h"

namespace routing {

// Puts the controllers that a route's screen finds. Runs each time the route is entered,
// before its page is built; what it puts with Lifetime::Route is closed when the route
// leaves the navigation stack.
class Binding {
 public:
  virtual ~Binding() = default;
  virtual void dependencies(reactive::ControllerRegistry& registry, const Route& route) = 0;
};

}  // namespace routing
