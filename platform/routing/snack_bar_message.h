#pragma once

#include <QColor>
#include <QString>

#include <chrono>
#include <optional>

namespace routing {

// One message of the snack bar service. Without colours of its own it takes the
// application's snack bar colours (the theme's style sheet), dark grey and white until a
// theme is applied.
struct SnackBarMessage {
  QString title;
  QString text;
  std::optional<QColor> background;
  std::optional<QColor> foreground;
  std::chrono::milliseconds duration = std::chrono::seconds(3);
};

}  // namespace routing
