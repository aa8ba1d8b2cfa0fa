#pragma once

#include <QColor>
#include <QString>

#include <chrono>

namespace routing {

// One message of the snack bar service.
struct SnackBarMessage {
  QString title;
  QString text;
  QColor background = QColor(0x32, 0x32, 0x32);
  QColor foreground = Qt::white;
  std::chrono::milliseconds duration = std::chrono::seconds(3);
};

}  // namespace routing
