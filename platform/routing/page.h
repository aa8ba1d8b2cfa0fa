#pragma once

#include "platform/routing/binding.h"
#include "platform/routing/middleware.h"
#include "platform/routing/route.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace routing {

// Builds the screen of a route each time the route is entered; the navigator owns it.
using PageBuilder = std::function<QWidget*(const Route& route)>;

// One named page of a route table.
struct Page {
  // Begins with "/"; may hold ":name" parameter segments.
  QString name;
  PageBuilder builder;
  std::vector<std::shared_ptr<Binding>> bindings;
  std::vector<std::shared_ptr<Middleware>> middlewares;
  // False: the back action does not close this route (an explicit pop still does).
  bool mayPop = true;
};

}  // namespace routing
