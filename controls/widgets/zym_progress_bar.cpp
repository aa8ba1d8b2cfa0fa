#include "controls/widgets/zym_progress_bar.h"

#include "controls/control_options.h"

#include <QConicalGradient>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace zym {
namespace {

constexpr int kFadeMs = 500;

// Fades `widget` in over 500 ms once `delay` has passed.
QGraphicsOpacityEffect* fadeInLater(QWidget* widget, std::chrono::milliseconds delay) {
  auto* effect = new QGraphicsOpacityEffect(widget);
  effect->setOpacity(0.0);
  widget->setGraphicsEffect(effect);
  QTimer::singleShot(delay, effect, [effect] {
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(kFadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
  });
  return effect;
}

QRectF square(const QPointF& centre, double side) {
  return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

}  // namespace

void ZymRingAngles::tick() {
  // The phase decides before it moves on: [0, 180) grows, [180, 360) shrinks, 720 ticks in
  // all. (Deciding after the step grew for 359 ticks and shrank for 360, a degree lost per
  // cycle.)
  if (phase < 180) {
    startAngle += 1;
    endAngle += 2;
  } else {
    startAngle += 2;
    endAngle += 1;
  }
  phase += 0.5;
  if (phase >= 360) phase = 0;
  if (startAngle > 360) {
    startAngle -= 360;
    endAngle -= 360;
  }
  if (endAngle > 360) {
    startAngle -= 360;
    endAngle -= 360;
  }
}

void OpenPainter::paint(QPainter& painter, const QSizeF& size) const {
  const ControlOptions& theme = zymtheme();
  const QPointF centre(size.width() / 2, size.height() / 2);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(theme.colorSecondary, 5));
  painter.drawEllipse(centre, 85, 85);

  QConicalGradient gradient(centre, -(value / 4) * 180 / std::numbers::pi);
  gradient.setColorAt(0, theme.colorPrimary);
  gradient.setColorAt(0.5, theme.colorPrimary);
  gradient.setColorAt(1, MaterialColors::b70(theme.colorPrimary));
  // Qt counts angles anticlockwise in sixteenths of a degree; the ring turns clockwise.
  const auto arc = [&painter](const QRectF& box, double from, double span) {
    painter.drawArc(box, static_cast<int>(-from * 16), static_cast<int>(-span * 16));
  };
  QPen main(QBrush(gradient), 5, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(main);
  if (percentMode) {
    arc(square(centre, 170), 0, 3.6 * value);
  } else {
    arc(square(centre, 170), startAngle, endAngle - startAngle);
  }
  QPen thin(withAlpha(theme.colorPrimary, 120), 1, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(thin);
  arc(square(centre, 150), startAngle, endAngle - startAngle);
  arc(square(centre, 190), -startAngle, -(endAngle - startAngle));
}

ZymProgressBar::ZymProgressBar(QString text, std::chrono::milliseconds delay, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), animation_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("zymProgressBar"));
  setMinimumSize(210, 210);
  animation_->setDuration(10000);
  animation_->setStartValue(0.0);
  animation_->setEndValue(101.0);
  animation_->setEasingCurve(QEasingCurve::InOutCubic);
  animation_->setLoopCount(-1);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    value_ = value.toDouble();
    tick();
  });
  fade_ = fadeInLater(this, delay);
  animation_->start();
}

double ZymProgressBar::opacity() const { return fade_->opacity(); }

void ZymProgressBar::tick() {
  angles_.tick();
  update();
}

void ZymProgressBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QSizeF box(210, 210);
  painter.translate((width() - box.width()) / 2, (height() - box.height()) / 2);
  OpenPainter{value_, angles_.startAngle, angles_.endAngle, false}.paint(painter, box);
  if (!text_.isEmpty()) {
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    painter.setFont(font);
    painter.setPen(zymtheme().colorText);
    painter.drawText(QRectF(QPointF(0, 0), box), Qt::AlignCenter, text_);
  }
}

ZymSimpleProgressBar::ZymSimpleProgressBar(Options options, QWidget* parent)
    : QWidget(parent),
      track_(options.backgroundColor.value_or(zymtheme().colorPrimary)),
      arc_(options.valueColor.value_or(zymtheme().colorSecondary)),
      stroke_(options.strokeWidth.value_or(2)) {
  const int side = static_cast<int>(options.size.value_or(30));
  setFixedSize(side, side);
  if (!options.noAnimation) fadeInLater(this, options.delay);
  startTimer(16);
}

void ZymSimpleProgressBar::timerEvent(QTimerEvent*) {
  angle_ = (angle_ + 6) % 360;
  update();
}

void ZymSimpleProgressBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(stroke_ / 2, stroke_ / 2, -stroke_ / 2, -stroke_ / 2);
  painter.setPen(QPen(track_, stroke_));
  painter.drawEllipse(box);
  painter.setPen(QPen(arc_, stroke_, Qt::SolidLine, Qt::RoundCap));
  painter.drawArc(box, -angle_ * 16, 90 * 16);
}

}  // namespace zym
