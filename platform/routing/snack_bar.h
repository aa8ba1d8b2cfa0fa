#pragma once

#include "platform/routing/snack_bar_message.h"

#include <QFrame>

#include <optional>

class QLabel;

namespace routing {

// The bar that shows one snack bar message along the bottom of its host. A click on it
// asks to dismiss it.
class SnackBar final : public QFrame {
  Q_OBJECT

 public:
  explicit SnackBar(const SnackBarMessage& message, QWidget* host);

  [[nodiscard]] QString title() const;
  [[nodiscard]] QString text() const;

  // Lays the bar along the bottom edge of its host.
  void place();

 signals:
  void dismissRequested();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* title_;
  QLabel* text_;
  std::optional<int> maxWidth_;
};

}  // namespace routing
