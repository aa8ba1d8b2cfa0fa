#include "controls/dialog/zym_dialog.h"

#include "controls/control_options.h"
#include "controls/localization/zym_controls_localizations.h"
#include "controls/zym_button.h"
#include "controls/zym_colors.h"
#include "controls/zym_small_views.h"
#include "platform/routing/dialog_service.h"
#include "platform/runtime/fire_and_forget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace zym {
namespace {

QPushButton* titleIcon(const QIcon& icon, const QColor& iconColor, const QColor& plate,
                       QWidget* parent) {
  auto* button = new QPushButton(parent);
  QPixmap pixmap = icon.pixmap(24, 24);
  if (!pixmap.isNull()) {
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), iconColor);
  }
  button->setIcon(QIcon(pixmap));
  button->setIconSize(QSize(24, 24));
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral("QPushButton{background:%1;border-radius:10px;margin:5px 3px;padding:5px;"
                     "border:none;}")
          .arg(colorToCssRgba(plate)));
  return button;
}

}  // namespace

ZymDialogFrame::ZymDialogFrame(ZymDialogOptions options, QWidget* parent)
    : routing::ResultDialog(parent), options_(std::move(options)) {
  const ControlOptions& theme = zymtheme();
  const auto& texts = tranControls();
  setObjectName(QStringLiteral("zymDialog"));
  setMaximumWidth(options_.maxWidth);
  setMinimumWidth(std::min(options_.maxWidth, static_cast<int>(theme.appMinWidth)));
  const QColor titleBack = options_.titleBackColor.value_or(theme.colorMain);
  const QColor titleText =
      options_.titleTextColor.value_or(QColor::fromRgba(ControlOptions::kDialogTitleText));
  const QColor iconColor = options_.titleBackColor.value_or(theme.colorPrimary);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (options_.showTitle) {
    titleBar_ = new QWidget(this);
    titleBar_->setObjectName(QStringLiteral("zymDialogTitleBar"));
    titleBar_->setMinimumHeight(50);
    titleBar_->setAutoFillBackground(true);
    QPalette back = titleBar_->palette();
    back.setColor(QPalette::Window, titleBack);
    titleBar_->setPalette(back);
    auto* row = new QHBoxLayout(titleBar_);
    if (options_.showCloseButton) row->addSpacing(50);
    title_ = new QLabel(options_.title.value_or(texts.controls_need_confirmation()), titleBar_);
    title_->setObjectName(QStringLiteral("zymDialogTitle"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    QFont bold = title_->font();
    bold.setPixelSize(18);
    bold.setBold(true);
    title_->setFont(bold);
    QPalette ink = title_->palette();
    ink.setColor(QPalette::WindowText, titleText);
    title_->setPalette(ink);
    row->addWidget(title_, 1);
    for (const auto& [icon, action] : options_.additionalButtons) {
      QPushButton* extra = titleIcon(icon, iconColor, titleText, titleBar_);
      extra->setEnabled(static_cast<bool>(action));
      if (action) connect(extra, &QPushButton::clicked, this, [action = action] { action(); });
      row->addWidget(extra);
    }
    if (options_.showCloseButton) {
      close_ = titleIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton), iconColor,
                         titleText, titleBar_);
      close_->setObjectName(QStringLiteral("zymDialogClose"));
      connect(close_, &QPushButton::clicked, this, [this] {
        if (options_.onClose) options_.onClose();
        closeDialog();
      });
      row->addWidget(close_);
    }
    column->addWidget(titleBar_);
  }

  QWidget* content = options_.child;
  if (!content) {
    text_ = new QLabel(options_.text.value_or(texts.controls_are_you_sure()));
    text_->setObjectName(QStringLiteral("zymDialogText"));
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    QPalette ink = text_->palette();
    ink.setColor(QPalette::WindowText, theme.colorText);
    text_->setPalette(ink);
    content = text_;
  }
  auto* contentBox = new QWidget(this);
  contentBox->setObjectName(QStringLiteral("zymDialogContent"));
  contentBox->setAutoFillBackground(true);
  QPalette back = contentBox->palette();
  back.setColor(QPalette::Window, theme.colorMainBack);
  contentBox->setPalette(back);
  auto* contentLayout = new QVBoxLayout(contentBox);
  contentLayout->setContentsMargins(options_.contentPadding);
  contentLayout->addWidget(content);
  if (options_.isScrollable) {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(contentBox);
    column->addWidget(scroll, 1);
  } else {
    column->addWidget(contentBox, 1);
  }

  if (!options_.buttons || !options_.buttons->isEmpty()) {
    QList<QWidget*> buttons;
    if (options_.buttons) {
      buttons = *options_.buttons;
    } else {
      if (options_.showCancelButton) {
        cancel_ = new ZymButton({.text = options_.textCancel.value_or(texts.controls_cancel()),
                                 .onTap =
                                     [this] {
                                       if (options_.onCancel) {
                                         options_.onCancel();
                                         if (options_.goBack) closeDialog();
                                       } else {
                                         closeDialog();
                                       }
                                     },
                                 .height = 40,
                                 .padding = QMargins(10, 0, 10, 0),
                                 .backColor = theme.colorGrey,
                                 .color = QColor(Qt::black)});
        cancel_->setObjectName(QStringLiteral("zymDialogCancel"));
        buttons.append(cancel_);
      }
      confirm_ =
          new ZymButton({.text = options_.textConfirm.value_or(texts.controls_ok().toUpper()),
                         .onTap =
                             [this] {
                               if (options_.onConfirm) {
                                 const auto action = options_.onConfirm;
                                 if (options_.goBack) closeDialog();
                                 action();
                               } else if (options_.onConfirmAsync) {
                                 runtime::fireAndForget(confirmAsync());
                               } else {
                                 closeDialog();
                               }
                             },
                         .height = 40,
                         .padding = QMargins(10, 0, 10, 0)});
      confirm_->setObjectName(QStringLiteral("zymDialogConfirm"));
      buttons.append(confirm_);
    }
    buttonArea_ = new QWidget(this);
    buttonArea_->setObjectName(QStringLiteral("zymDialogButtons"));
    buttonArea_->setAutoFillBackground(true);
    QPalette area = buttonArea_->palette();
    area.setColor(QPalette::Window, withAlpha(theme.colorMainBack, 230));
    buttonArea_->setPalette(area);
    auto* areaLayout = new QVBoxLayout(buttonArea_);
    areaLayout->setContentsMargins(15, 15, 15, 15);
    areaLayout->addWidget(new ZymRowToColumn(buttons, 300, buttonArea_));
    column->addWidget(buttonArea_);
  }
}

QCoro::Task<> ZymDialogFrame::confirmAsync() {
  const QPointer<ZymDialogFrame> self(this);
  const auto action = options_.onConfirmAsync;
  const bool goBack = options_.goBack;
  auto running = action();
  co_await std::move(running);
  // Closed meanwhile (the close button): nothing more closes.
  if (goBack && self && self->isVisible()) self->closeDialog();
}

void ZymDialogFrame::closeDialog() { QDialog::done(QDialog::Rejected); }

void ZymDialogFrame::reject() {
  if (options_.barrierDismissible) QDialog::reject();
}

QCoro::Task<QVariant> showZymDialog(ZymDialogOptions options, routing::OverlayHost host) {
  const routing::DialogService dialogs(std::move(host));
  auto* frame = new ZymDialogFrame(std::move(options));
  auto shown = dialogs.showForResult(frame);
  QVariant value = co_await std::move(shown);
  co_return value;
}

QCoro::Task<> ZymDialog::show(QWidget* child, routing::OverlayHost host, bool /*enableDrag*/,
                              bool autoHeight, QMargins padding) const {
  QWidget* over = host ? host() : nullptr;
  auto* sheet = new routing::ResultDialog;
  sheet->setObjectName(QStringLiteral("zymBottomSheet"));
  sheet->setProperty("zymBottomSheet", true);
  sheet->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  sheet->setStyleSheet(QStringLiteral("QDialog#zymBottomSheet{background:%1;"
                                      "border-top-left-radius:10px;border-top-right-radius:10px;}")
                           .arg(colorToCssRgba(zymtheme().colorMainBack)));
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(padding);
  layout->addWidget(child);
  if (over) {
    const QRect window = over->window()->geometry();
    const int width = std::min(window.width(), static_cast<int>(zymtheme().appMinWidth));
    const int height = autoHeight ? std::min(sheet->sizeHint().height(), window.height() * 9 / 16)
                                  : window.height() - 40;
    sheet->setGeometry(window.x() + (window.width() - width) / 2,
                       window.y() + window.height() - height, width, height);
  }
  const routing::DialogService dialogs([over] { return over; });
  auto shown = dialogs.show(sheet);
  (void)co_await std::move(shown);
}

}  // namespace zym
