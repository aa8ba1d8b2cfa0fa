#pragma once

#include "platform/routing/middleware.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace middleware {

// The one route guard of the application: every route of the route table carries this
// shared object, so it sees every navigation, the first location of the process included.
class RouteAuthMiddleware final : public routing::Middleware {
 public:
  // The shared guard, made on first use.
  [[nodiscard]] static std::shared_ptr<RouteAuthMiddleware> instance();

  [[nodiscard]] int priority() const override { return 0; }
  [[nodiscard]] QCoro::Task<std::optional<QString>> redirect(const routing::Route& route) override;
};

}  // namespace middleware
