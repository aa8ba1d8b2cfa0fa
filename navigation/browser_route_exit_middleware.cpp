#include "navigation/browser_route_exit_middleware.h"

#include "navigation/browser_route_exit_guard.h"

namespace navigation {

QCoro::Task<std::optional<QString>> BrowserRouteExitMiddleware::redirect(
    const routing::Route& route) {
  const QString location = route.location;
  const QString text = !location.isEmpty() ? location : route.name;
  auto intercepting = BrowserRouteExitGuard::intercept(text);
  if (co_await std::move(intercepting)) {
    co_return std::nullopt;
  }
  co_return location;
}

}  // namespace navigation
