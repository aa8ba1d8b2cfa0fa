#include "platform/routing/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace routing {
namespace {

constexpr int kMargin = 12;

}  // namespace

SnackBar::SnackBar(const SnackBarMessage& message, QWidget* host)
    : QFrame(host),
      title_(new QLabel(message.title, this)),
      text_(new QLabel(message.text, this)),
      maxWidth_(message.maxWidth) {
  setAutoFillBackground(true);
  // An application style sheet may restyle bars whose message left the colours to it.
  setProperty("themeColors", !message.background && !message.foreground);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, message.background.value_or(QColor(0x32, 0x32, 0x32)));
  colours.setColor(QPalette::WindowText, message.foreground.value_or(QColor(Qt::white)));
  setPalette(colours);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  title_->setVisible(!message.title.isEmpty());
  text_->setWordWrap(true);
  title_->setAlignment(message.alignment);
  text_->setAlignment(message.alignment);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  if (!message.icon.isNull()) {
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("snackBarIcon"));
    icon->setPixmap(message.icon.pixmap(24, 24));
    row->addWidget(icon);
    row->addSpacing(kMargin);
  }
  auto* texts = new QVBoxLayout;
  texts->addWidget(title_);
  texts->addWidget(text_);
  row->addLayout(texts, 1);
  if (host) {
    host->installEventFilter(this);
  }
}

QString SnackBar::title() const { return title_->text(); }

QString SnackBar::text() const { return text_->text(); }

void SnackBar::place() {
  QWidget* host = parentWidget();
  if (!host) {
    return;
  }
  int width = qMax(0, host->width() - 2 * kMargin);
  if (maxWidth_) width = qMin(width, *maxWidth_);
  const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
  setGeometry((host->width() - width) / 2, host->height() - height - kMargin, width, height);
  raise();
}

void SnackBar::mousePressEvent(QMouseEvent* event) {
  QFrame::mousePressEvent(event);
  emit dismissRequested();
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    place();
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace routing
