#pragma once

#include "platform/routing/snack_bar_message.h"
#include "platform/routing/snack_bar_service.h"

#include <QColor>
#include <QIcon>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace zym {

// The kind of a typed notice; each shows its own icon in the notice's text colour.
enum class ZymSnarkBarType { info, warning, error };

// The icon of a notice type, tinted with `color`.
[[nodiscard]] QIcon zymSnackbarIcon(ZymSnarkBarType type, const QColor& color);

// Everything a notice shows, fixed when it is requested. Unset colours come from the theme
// options (text colorMainText on colorMain).
struct ZymSnackbarSpec final {
  QString text;
  QString title = {};
  std::optional<ZymSnarkBarType> type = std::nullopt;
  std::function<void()> onTap = {};
  std::chrono::milliseconds duration = std::chrono::seconds(3);
  Qt::Alignment textAlign = Qt::AlignHCenter | Qt::AlignVCenter;
  std::optional<QColor> color = std::nullopt;
  std::optional<QColor> backColor = std::nullopt;

  // The message of the routing snack bar service for this notice.
  [[nodiscard]] routing::SnackBarMessage message() const;
};

// The one notice on screen. A new notice replaces the current one at once (no queue).
class ZymSnackbarOverlay final {
 public:
  ZymSnackbarOverlay() = delete;

  static void show(const ZymSnackbarSpec& notice);
  // The service that shows the notices: the program's own (over the active navigator)
  // unless one is installed; an installed one must outlive its use. Null restores the
  // program's own.
  [[nodiscard]] static routing::SnackBarService& service();
  static void installService(routing::SnackBarService* service);
};

// Shows a short notice at the bottom of the window: the title over the text, and the type's
// icon before them. It closes after `duration` or on a click (which then runs `onTap`).
void zymSnackbar(ZymSnackbarSpec notice);
inline void zymSnackbar(const QString& text) { zymSnackbar(ZymSnackbarSpec{text}); }

}  // namespace zym
