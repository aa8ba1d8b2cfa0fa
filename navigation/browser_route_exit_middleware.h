#pragma once

#include "platform/routing/middleware.h"

namespace navigation {

// The route guard step that asks the exit guard first: cancels a navigation an
// interception holds, lets every other one pass unchanged. One per navigation.
class BrowserRouteExitMiddleware final : public routing::Middleware {
 public:
  [[nodiscard]] int priority() const override { return 0; }
  [[nodiscard]] QCoro::Task<std::optional<QString>> redirect(const routing::Route& route) override;
};

}  // namespace navigation
