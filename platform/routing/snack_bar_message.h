#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <chrono>
#include <functional>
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
  // Shown before the texts when set.
  QIcon icon = {};
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  // Run after a click has closed the bar (not when it times out or is replaced).
  std::function<void()> onTap = {};
  // The widest the bar gets; centred in a wider host.
  std::optional<int> maxWidth = std::nullopt;
};

}  // namespace routing
