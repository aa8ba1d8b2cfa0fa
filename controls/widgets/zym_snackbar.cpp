#include "controls/widgets/zym_snackbar.h"

#include "controls/control_options.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>

namespace zym {
namespace {

constexpr int kMaxWidth = 640;

QPointer<routing::SnackBarService>& installed() {
  static QPointer<routing::SnackBarService> service;
  return service;
}

}  // namespace

QIcon zymSnackbarIcon(ZymSnarkBarType type, const QColor& color) {
  QStyle::StandardPixmap which = QStyle::SP_MessageBoxInformation;
  if (type == ZymSnarkBarType::warning) which = QStyle::SP_MessageBoxWarning;
  if (type == ZymSnarkBarType::error) which = QStyle::SP_MessageBoxCritical;
  QPixmap pixmap = QApplication::style()->standardIcon(which).pixmap(24, 24);
  if (pixmap.isNull()) return {};
  // The shape of the standard icon, in the notice's colour.
  QPainter painter(&pixmap);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(pixmap.rect(), color);
  painter.end();
  return QIcon(pixmap);
}

routing::SnackBarMessage ZymSnackbarSpec::message() const {
  const ControlOptions& theme = zymtheme();
  routing::SnackBarMessage message;
  message.title = title;
  message.text = text;
  message.foreground = color.value_or(theme.colorMainText);
  message.background = backColor.value_or(theme.colorMain);
  message.duration = duration;
  message.alignment = textAlign;
  message.onTap = onTap;
  message.maxWidth = kMaxWidth;
  if (type) message.icon = zymSnackbarIcon(*type, *message.foreground);
  return message;
}

routing::SnackBarService& ZymSnackbarOverlay::service() {
  if (installed()) return *installed();
  // Lives for the whole run: a notice outlives the page that asked for it.
  static auto* own = new routing::SnackBarService();
  return *own;
}

void ZymSnackbarOverlay::installService(routing::SnackBarService* service) {
  installed() = service;
}

void ZymSnackbarOverlay::show(const ZymSnackbarSpec& notice) {
  routing::SnackBarService& bars = service();
  bars.clear();
  const routing::SnackBarMessage message = notice.message();
  bars.show(message);
  if (routing::SnackBar* bar = bars.current()) {
    // The theme's corners: the background is drawn by the style sheet then.
    bar->setObjectName(QStringLiteral("zymSnackbar"));
    bar->setStyleSheet(QStringLiteral("QFrame#zymSnackbar{background:%1;border-radius:%2px;}"
                                      "QLabel{color:%3;background:transparent;}")
                           .arg(message.background->name(QColor::HexArgb))
                           .arg(zymtheme().borderRadius)
                           .arg(message.foreground->name(QColor::HexArgb)));
  }
}

void zymSnackbar(ZymSnackbarSpec notice) { ZymSnackbarOverlay::show(notice); }

}  // namespace zym
