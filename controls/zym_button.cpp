#include "controls/zym_button.h"

#include "controls/control_options.h"
#include "controls/zym_colors.h"
#include "controls/zym_future_progress_exception.h"
#include "platform/runtime/fire_and_forget.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <utility>

namespace zym {
namespace {

constexpr int kMaxWidth = 1900;
constexpr int kMinHeight = 20;

}  // namespace

QString toString(ZymButtonStyle style) {
  return style == ZymButtonStyle::dark ? QStringLiteral("ZymButtonStyle.dark")
                                       : QStringLiteral("ZymButtonStyle.light");
}

ZymButton::ZymButton(ZymButtonOptions options, QWidget* parent)
    : QPushButton(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("zymButton"));
  // Styled by this property, not the name: callers name their buttons.
  setProperty("zymButton", true);
  setCursor(Qt::PointingHandCursor);
  setFlat(true);
  build();
  restyle();
  connect(this, &QPushButton::clicked, this, &ZymButton::handleClick);
}

QString ZymButton::labelText() const { return label_ ? label_->text() : QString(); }

void ZymButton::build() {
  const ControlOptions& theme = zymtheme();
  const bool small = options_.style == QStringLiteral("small");
  const bool plus = options_.style == QStringLiteral("plus");
  const bool widgetForm = options_.style == QStringLiteral("widget");
  const QMargins margin =
      plus ? QMargins(5, 5, 5, 5) : options_.margin.value_or(theme.zymButtonMargin);
  auto* row = new QHBoxLayout(this);
  row->setSpacing(0);
  QMargins inner = margin + options_.padding;
  if (plus) inner.setLeft(inner.left() + 30);
  row->setContentsMargins(inner);
  if (widgetForm) {
    if (options_.widget) {
      options_.widget->setParent(this);
      options_.widget->setAttribute(Qt::WA_TransparentForMouseEvents);
      row->addWidget(options_.widget);
    }
  } else {
    row->addStretch();
    if (!options_.icon.isNull() && !small) {
      iconLabel_ = new QLabel(this);
      iconLabel_->setObjectName(QStringLiteral("zymButtonIcon"));
      iconLabel_->setPixmap(options_.icon.pixmap(20, 20));
      iconLabel_->setContentsMargins(options_.iconMargin);
      iconLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
      row->addWidget(iconLabel_);
    }
    if (!options_.text.isEmpty()) {
      label_ = new QLabel(options_.text, this);
      label_->setObjectName(QStringLiteral("zymButtonLabel"));
      label_->setAlignment(Qt::AlignCenter);
      label_->setWordWrap(!plus);
      label_->setAttribute(Qt::WA_TransparentForMouseEvents);
      row->addWidget(label_, plus ? 1 : 0);
    }
    row->addStretch();
  }
  if (plus) {
    auto* sign = new QLabel(QStringLiteral("+"), this);
    sign->setObjectName(QStringLiteral("zymButtonPlus"));
    sign->setAlignment(Qt::AlignCenter);
    sign->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int height = static_cast<int>(options_.height.value_or(ControlOptions::kControlHeight));
    sign->setGeometry(margin.left(), margin.top(), 50, height);
  }

  const int height =
      small ? 40 : static_cast<int>(options_.height.value_or(ControlOptions::kControlHeight));
  setFixedHeight(qMax(kMinHeight, height) + margin.top() + margin.bottom());
  if (options_.width && !small) {
    setFixedWidth(static_cast<int>(*options_.width) + margin.left() + margin.right());
  } else if (options_.autoWidth || small) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  } else {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMaximumWidth(kMaxWidth + margin.left() + margin.right());
  }
}

void ZymButton::restyle() {
  const ControlOptions& theme = zymtheme();
  const bool small = options_.style == QStringLiteral("small");
  const bool plus = options_.style == QStringLiteral("plus");
  const QMargins margin =
      plus ? QMargins(5, 5, 5, 5) : options_.margin.value_or(theme.zymButtonMargin);
  QColor back = small ? theme.colorMain : options_.backColor.value_or(theme.colorMain);
  // Disabled, and busy while its tap runs: half transparent.
  if (options_.disabled || busy_) back.setAlpha(back.alpha() / 2);
  background_ = back;
  const double radius = small ? 5 : options_.borderRadius.value_or(theme.borderRadius);
  QString border = QStringLiteral("none");
  if (small) border = QStringLiteral("2px solid %1").arg(colorToCssRgba(theme.colorMain));
  if (!small && options_.borderColor) {
    border = QStringLiteral("2px solid %1").arg(colorToCssRgba(*options_.borderColor));
  }
  const QColor text =
      small || plus ? theme.colorMainText : options_.color.value_or(theme.colorMainText);
  const double size = small ? 14 : options_.fontSize.value_or(ControlOptions::kSize14);
  const int weight = options_.fontWeight.value_or(400);
  setStyleSheet(
      QStringLiteral(
          "QPushButton[zymButton=\"true\"]{background-color:%1;border:%2;border-radius:%3px;"
          "margin:%4px %5px %6px %7px;padding:0;}"
          "QLabel#zymButtonLabel{color:%8;font-size:%9px;font-weight:%10;"
          "background:transparent;}"
          "QLabel#zymButtonPlus{color:%8;font-size:32px;border-radius:25px;"
          "background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 %11,stop:1 %12);}")
          .arg(colorToCssRgba(back), border)
          .arg(radius)
          .arg(margin.top())
          .arg(margin.right())
          .arg(margin.bottom())
          .arg(margin.left())
          .arg(colorToCssRgba(text))
          .arg(size)
          .arg(weight)
          .arg(colorToCssRgba(withAlpha(theme.colorMainText, 0)),
               colorToCssRgba(withAlpha(theme.colorMainText, 77))));
  if (iconLabel_ && (options_.iconColor || options_.color)) {
    QPixmap pixmap = options_.icon.pixmap(20, 20);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), options_.iconColor.value_or(*options_.color));
    painter.end();
    iconLabel_->setPixmap(pixmap);
  }
}

void ZymButton::setDisabledState(bool disabled) {
  if (options_.disabled == disabled) return;
  options_.disabled = disabled;
  restyle();
}

void ZymButton::handleClick() {
  // A tap still running makes the button inert: no second submission.
  if (busy_) return;
  if (options_.disabled) {
    if (options_.onDisabledPressed) options_.onDisabledPressed();
    return;
  }
  runtime::fireAndForget(onTapFunction());
}

QCoro::Task<> ZymButton::onTapFunction() {
  const QPointer<ZymButton> self(this);
  const ZymButtonOptions options = options_;
  busy_ = true;
  restyle();
  const auto finish = [self] {
    if (!self) return;
    self->busy_ = false;
    self->restyle();
    emit self->tapFinished();
  };
  try {
    if (options.onPressed) options.onPressed();
    if (options.onTap) options.onTap();
  } catch (...) {
    // A failing plain action ends the tap without a message.
    finish();
    co_return;
  }
  bool result = false;
  if (options.onTapAsync) {
    try {
      std::function<QCoro::Task<>()> action =
          [&result, tap = options.onTapAsync]() -> QCoro::Task<> { result = co_await tap(); };
      auto guarded = zymFutureProgressAndException<void>(std::move(action));
      co_await std::move(guarded);
    } catch (...) {
      // Shown by the guarded run; the tap ends here.
      finish();
      co_return;
    }
  }
  finish();
  if (result && options.onAfterTapAsync) options.onAfterTapAsync();
}

QSize ZymButton::sizeHint() const {
  const QSize fromLayout = layout() ? layout()->sizeHint() : QSize(0, 0);
  return {fromLayout.width(), height()};
}

QSize ZymButton::minimumSizeHint() const {
  const QSize fromLayout = layout() ? layout()->minimumSize() : QSize(0, 0);
  return {fromLayout.width(), height()};
}

ZymIconButton::ZymIconButton(QIcon icon, std::function<void()> onPressed,
                             std::optional<QColor> color, int size, QWidget* parent,
                             const QString& svg)
    : QPushButton(parent),
      icon_(svg.isEmpty() ? std::move(icon) : QIcon(svg)),
      color_(color.value_or(zymtheme().colorMain)),
      size_(size) {
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(size_ + 20, size_ + 20);
  connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] {
    if (onPressed) onPressed();
  });
}

void ZymIconButton::enterEvent(QEnterEvent* event) {
  opacity_ = 0.5;
  update();
  QPushButton::enterEvent(event);
}

void ZymIconButton::leaveEvent(QEvent* event) {
  opacity_ = 1.0;
  update();
  QPushButton::leaveEvent(event);
}

void ZymIconButton::paintEvent(QPaintEvent*) {
  QPixmap pixmap = icon_.pixmap(size_, size_);
  if (!pixmap.isNull()) {
    QPainter tint(&pixmap);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), color_);
  }
  QPainter painter(this);
  painter.setOpacity(opacity_);
  painter.drawPixmap(10, 10, pixmap);
}

ZymTextButton::ZymTextButton(std::function<void()> onTap, const QString& text,
                             std::optional<QColor> color, QWidget* parent)
    : QPushButton(text, parent) {
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setProperty("zymTextButton", true);
  const QColor colour = color.value_or(zymtheme().colorWarning);
  setStyleSheet(QStringLiteral("QPushButton{color:%1;font-family:Inter;font-size:14px;padding:10px;"
                               "text-align:left;border:none;background:transparent;}")
                    .arg(colour.name(QColor::HexArgb)));
  connect(this, &QPushButton::clicked, this, [onTap = std::move(onTap)] {
    if (onTap) onTap();
  });
}

}  // namespace zym
