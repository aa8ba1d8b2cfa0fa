#pragma once

#include "platform/routing/route.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace routing {

// A route guard: sees every navigation to the pages that list it, before the page's
// bindings run, and decides where it ends.
class Middleware {
 public:
  virtual ~Middleware() = default;

  // Guards of a page run in ascending priority; equal ones in the order listed.
  [[nodiscard]] virtual int priority() const { return 0; }

  // Answers the route's own location to go on, another location to go there instead (whose
  // page's guards then run in turn), or none to cancel the navigation. `route` stays valid
  // until the answer.
  [[nodiscard]] virtual QCoro::Task<std::optional<QString>> redirect(const Route& route) = 0;
};

}  // namespace routing
