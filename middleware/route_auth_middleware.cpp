#include "middleware/route_auth_middleware.h"

#include "platform/routing/route.h"

namespace middleware {

std::shared_ptr<RouteAuthMiddleware> RouteAuthMiddleware::instance() {
  static const auto shared = std::make_shared<RouteAuthMiddleware>();
  return shared;
}

QCoro::Task<std::optional<QString>> RouteAuthMiddleware::redirect(const routing::Route& route) {
  co_return route.location;
}

}  // namespace middleware
