#include "controls/zym_pop_up.h"

#include "controls/control_options.h"
#include "controls/zym_colors.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace zym {

namespace {

QScrollArea* scrolled(QWidget* content) {
  auto* area = new QScrollArea;
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->verticalScrollBar()->setFixedWidth(5);
  area->setWidget(content);
  return area;
}

}  // namespace

ZymPopUp::ZymPopUp(ZymPopUpOptions options, QWidget* parent)
    : routing::ResultDialog(parent), options_(std::move(options)) {
  const ControlOptions& theme = zymtheme();
  const QColor textColor = options_.textColor.value_or(theme.colorText);
  const QColor titleColor = options_.titleColor.value_or(theme.colorMainText);
  const int radius = static_cast<int>(theme.borderRadius);

  setModal(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(options_.margin);
  setStyleSheet(
      QStringLiteral("ZymPopUp{background:%1;}").arg(colorToCssRgba(theme.colorModalBack)));

  box_ = new QWidget(this);
  box_->setObjectName(QStringLiteral("zymPopUpBox"));
  box_->setAttribute(Qt::WA_StyledBackground);
  box_->setStyleSheet(QStringLiteral("#zymPopUpBox{background:%1;border-radius:%2px;}")
                          .arg(colorToCssRgba(theme.colorMainBack))
                          .arg(radius));
  box_->setMaximumWidth(options_.width.value_or(640));
  if (options_.width) box_->setMinimumWidth(*options_.width);
  if (options_.height) {
    box_->setFixedHeight(*options_.height);
  } else if (options_.maxheight) {
    box_->setMaximumHeight(*options_.maxheight);
  }
  outer->addWidget(box_, 0, Qt::AlignCenter);
  auto* column = new QVBoxLayout(box_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QWidget(box_);
  header->setObjectName(QStringLiteral("zymPopUpHeader"));
  header->setAttribute(Qt::WA_StyledBackground);
  header->setStyleSheet(QStringLiteral("#zymPopUpHeader{background:%1;border-top-left-radius:%2px;"
                                       "border-top-right-radius:%2px;}")
                            .arg(colorToCssRgba(theme.colorMain))
                            .arg(radius));
  auto* row = new QHBoxLayout(header);
  const auto gap = [] {
    auto* spacer = new QWidget;
    spacer->setFixedWidth(40);
    return spacer;
  };
  if (options_.hideBackButton) {
    row->addWidget(gap());
  } else {
    back_ = new QToolButton(header);
    back_->setAutoRaise(true);
    back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back_->setIconSize(QSize(32, 32));
    back_->setAccessibleName(QStringLiteral("back"));
    connect(back_, &QToolButton::clicked, this, &ZymPopUp::pressBack);
    row->addWidget(back_);
  }
  title_ = new QLabel(options_.title, header);
  title_->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  title_->setStyleSheet(
      QStringLiteral("font-weight:bold;font-size:18pt;color:%1;").arg(colorToCssRgba(titleColor)));
  row->addWidget(title_, 1);
  if (options_.customIcon && options_.customIconOnTap) {
    right_ = new QToolButton(header);
    right_->setAutoRaise(true);
    right_->setIcon(*options_.customIcon);
    connect(right_, &QToolButton::clicked, this, [this] { options_.customIconOnTap(); });
    row->addWidget(right_);
  } else if (options_.hideCheckButton) {
    row->addWidget(gap());
  } else {
    right_ = new QToolButton(header);
    right_->setIcon(style()->standardIcon(options_.showCloseButton ? QStyle::SP_DialogCloseButton
                                                                   : QStyle::SP_DialogApplyButton));
    right_->setAccessibleName(options_.showCloseButton ? QStringLiteral("close")
                                                       : QStringLiteral("confirm"));
    right_->setIconSize(QSize(24, 24));
    right_->setStyleSheet(QStringLiteral("QToolButton{background:%1;border-radius:10px;color:%2;}")
                              .arg(colorToCssRgba(titleColor), colorToCssRgba(theme.colorPrimary)));
    connect(right_, &QToolButton::clicked, this, &ZymPopUp::pressRight);
    row->addWidget(right_);
  }
  column->addWidget(header);

  QWidget* main = options_.contentTop;
  if (main == nullptr && options_.getContent) {
    main = new QWidget;
    auto* items = new QVBoxLayout(main);
    for (QWidget* item : options_.getContent()) items->addWidget(item, 0, Qt::AlignHCenter);
  }
  if (main != nullptr) {
    column->addWidget(options_.disableScroll ? main : scrolled(main), 4);
  }
  if (!options_.contentSecondary.empty()) {
    auto* secondary = new QWidget;
    secondary->setAttribute(Qt::WA_StyledBackground);
    secondary->setStyleSheet(QStringLiteral("background:rgb(242,239,253);"));
    auto* layout = new QVBoxLayout(secondary);
    auto* heading = new QLabel(options_.title2);
    heading->setStyleSheet(
        QStringLiteral("font-weight:bold;font-size:18pt;color:%1;").arg(colorToCssRgba(textColor)));
    layout->addWidget(heading);
    auto* items = new QWidget;
    auto* flow = new QVBoxLayout(items);
    for (QWidget* item : options_.contentSecondary) flow->addWidget(item);
    layout->addWidget(scrolled(items), 1);
    column->addWidget(secondary, 2);
  }
  if (options_.text) {
    auto* message = new QLabel(*options_.text);
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color:%1;").arg(colorToCssRgba(textColor)));
    column->addWidget(scrolled(message), 1);
  }
  if (options_.hint) {
    auto* hint = new QLabel(*options_.hint);
    hint->setAlignment(Qt::AlignCenter);
    QColor faded = textColor;
    faded.setAlpha(128);
    hint->setStyleSheet(QStringLiteral("color:%1;").arg(colorToCssRgba(faded)));
    column->addWidget(hint);
  }
  if (options_.contentBottom != nullptr) {
    auto* bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("zymPopUpBottom"));
    bottom->setAttribute(Qt::WA_StyledBackground);
    QColor shade = theme.colorText;
    shade.setAlpha(13);
    bottom->setStyleSheet(
        QStringLiteral("#zymPopUpBottom{background:%1;border-bottom-left-radius:%2px;"
                       "border-bottom-right-radius:%2px;}")
            .arg(colorToCssRgba(shade))
            .arg(radius));
    auto* layout = new QVBoxLayout(bottom);
    layout->addWidget(options_.contentBottom);
    column->addWidget(bottom);
  }
  for (QWidget* child : findChildren<QWidget*>()) {
    QEvent attached(attachedEventType());
    QCoreApplication::sendEvent(child, &attached);
  }
}

QEvent::Type ZymPopUp::attachedEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

ZymPopUp* ZymPopUp::of(QWidget* inside) {
  for (QWidget* w = inside; w != nullptr; w = w->parentWidget()) {
    if (auto* popUp = qobject_cast<ZymPopUp*>(w)) return popUp;
  }
  return nullptr;
}

std::function<void()> ZymPopUp::registerBeforeConfirm(QWidget* inside,
                                                      ZymBeforeConfirmCheck check) {
  ZymPopUp* popUp = of(inside);
  if (popUp == nullptr || !check) return {};
  if (std::find(popUp->checks_.begin(), popUp->checks_.end(), check) == popUp->checks_.end()) {
    popUp->checks_.push_back(check);
  }
  QPointer<ZymPopUp> guard(popUp);
  return [guard, check] {
    if (!guard) return;
    auto& checks = guard->checks_;
    checks.erase(std::remove(checks.begin(), checks.end(), check), checks.end());
  };
}

bool ZymPopUp::confirmOf(QWidget* inside) {
  ZymPopUp* popUp = of(inside);
  return popUp != nullptr && popUp->confirm();
}

void ZymPopUp::setConfirmEnabled(QWidget* /*inside*/, bool /*enabled*/) {}

bool ZymPopUp::confirm() {
  if (!options_.onConfirm) return false;
  // A copy: a check may register or unregister others while the sequence runs.
  const std::vector<ZymBeforeConfirmCheck> checks = checks_;
  for (const auto& check : checks) (*check)();
  // The action may outlive this window once it is closed.
  const auto onConfirm = options_.onConfirm;
  if (options_.popOnConfirm) finishWith(QVariant());
  onConfirm();
  return true;
}

void ZymPopUp::pressBack() {
  if (options_.onCancel) {
    options_.onCancel();
    return;
  }
  finishWith(false);
}

void ZymPopUp::pressRight() {
  if (options_.showCloseButton) {
    if (options_.onCancel) options_.onCancel();
    finishWith(QVariant());
    return;
  }
  if (!options_.onConfirm) return;
  // Exceptions must not cross the event loop: a refusing check simply keeps the pop-up open.
  try {
    (void)confirm();
  } catch (const std::exception& error) {
    qWarning("pop-up not confirmed: %s", error.what());
  }
}

// Escape counts as the back button.
void ZymPopUp::reject() {
  if (options_.hideBackButton) return;
  pressBack();
}

}  // namespace zym
