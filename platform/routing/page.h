#pragma once

#include "platform/routing/binding.h"
#include "platform/routing/middleware.h"
#include "platform/routing/route.h"

#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace routing {

// Builds the screen of a route each time the route is entered; the navigator owns it.
using PageBuilder = std::function<QWidget*(const Route& route)>;

// How a page comes in when its route is entered.
enum class Transition {
  // The navigator's own: a short fade-in.
  Default,
  // Slides in from the right edge (the iOS style).
  Slide,
};

// One named page of a route table.
struct Page {
  // Begins with "/"; may hold ":name" parameter segments.
  QString name;
  PageBuilder builder;
  std::vector<std::shared_ptr<Binding>> bindings;
  std::vector<std::shared_ptr<Middleware>> middlewares;
  // False: the back action does not close this route (an explicit pop still does).
  bool mayPop = true;
  Transition transition = Transition::Default;
  // None: the navigator's default duration.
  std::optional<std::chrono::milliseconds> transitionDuration = std::nullopt;
  // Whether a back-swipe gesture may close the route; none: the navigator's default. Kept
  // as data so that a gesture, when one is added, honours it.
  std::optional<bool> backSwipe = std::nullopt;
};

}  // namespace routing
