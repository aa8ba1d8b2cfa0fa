#include "controls/widgets/zym_progress_dialog.h"

#include "controls/control_options.h"
#include "controls/widgets/zym_progress_bar.h"
#include "controls/zym_progress_dialog_helper.h"
#include "platform/routing/navigator.h"
#include "platform/runtime/debug_print.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace zym {

ZymProgressDialogWidget::ZymProgressDialogWidget(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("zymProgressDialog"));
  setAttribute(Qt::WA_TranslucentBackground);
  auto* column = new QVBoxLayout(this);
  column->addStretch();
  if (!text.isEmpty()) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("zymProgressText"));
    label->setAlignment(Qt::AlignCenter);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, zymtheme().colorText);
    label->setPalette(colours);
    column->addWidget(label);
    column->addSpacing(10);
  }
  column->addWidget(new ZymProgressBar(QString(), std::chrono::seconds(1), this), 0,
                    Qt::AlignCenter);
  column->addStretch();
}

void ZymProgressDialogWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), withAlpha(zymtheme().colorMainBack, 200));
}

void ZymProgressDialogWidget::showEvent(QShowEvent* event) {
  // Covers the window it belongs to.
  if (QWidget* owner = parentWidget()) setGeometry(owner->window()->geometry());
  QDialog::showEvent(event);
}

ZymProgressDialog::ZymProgressDialog(QString text, QPointer<QWidget> context,
                                     std::chrono::milliseconds delay)
    : text_(std::move(text)), context_(std::move(context)), delay_(delay) {}

ZymProgressDialog::~ZymProgressDialog() { hide(); }

void ZymProgressDialog::show() {
  if (shown_) return;
  QWidget* host = context_ ? context_.data() : static_cast<QWidget*>(routing::Navigator::active());
  if (!host) {
    runtime::debugPrint(
        QStringLiteral("ZymProgressDialog.show: нет живого контекста — прогресс не показан"));
    return;
  }
  try {
    context_ = host;
    auto* view = new ZymProgressDialogWidget(text_, host->window());
    view->setWindowModality(Qt::WindowModal);
    view_ = view;
    shown_ = true;
    view->open();
  } catch (const std::exception& failure) {
    shown_ = false;
    runtime::debugPrint(QStringLiteral("ZymProgressDialog.show: не удалось показать прогресс: ") +
                        QString::fromUtf8(failure.what()));
  }
}

void ZymProgressDialog::hide() {
  if (!shown_) return;
  shown_ = false;
  // Only this window closes; a dialog opened above it stays.
  if (ZymProgressDialogWidget* view = view_) {
    view->hide();
    view->deleteLater();
  }
  view_ = nullptr;
}

void installZymProgressPresenter() {
  ZymProgressDialogHelper::Presenter previous = ZymProgressDialogHelper::installPresenter(nullptr);
  if (previous) {
    ZymProgressDialogHelper::installPresenter(std::move(previous));
    return;
  }
  ZymProgressDialogHelper::installPresenter([](const QString& text) -> std::function<void()> {
    auto dialog = std::make_shared<ZymProgressDialog>(text);
    dialog->show();
    return [dialog] { dialog->hide(); };
  });
}

}  // namespace zym
