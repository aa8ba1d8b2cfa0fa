#pragma once

#include "platform/routing/page.h"
#include "platform/routing/route.h"

#include <memory>

namespace routing {

// A location matched against a route table: the page to show and the route it is shown for.
struct RouteMatch {
  std::shared_ptr<const Page> page;
  Route route;
};

}  // namespace routing
