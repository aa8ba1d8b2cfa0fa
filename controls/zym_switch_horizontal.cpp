#include "controls/zym_switch_horizontal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace zym {

ZymSwitchTrack::ZymSwitchTrack(const ZymSwitchHorizontalStyle& style, bool value, QWidget* parent)
    : QWidget(parent), style_(style), value_(value), position_(value ? 1.0 : 0.0) {
  setFixedSize(static_cast<int>(*style_.trackWidth),
               static_cast<int>(std::max(*style_.trackHeight, *style_.thumbHeight)));
  animation_ = new QVariantAnimation(this);
  animation_->setDuration(300);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    position_ = v.toDouble();
    update();
  });
}

void ZymSwitchTrack::setValue(bool value) {
  if (value == value_) return;
  value_ = value;
  animation_->stop();
  animation_->setStartValue(position_);
  animation_->setEndValue(value ? 1.0 : 0.0);
  animation_->start();
  if (!isVisible()) {  // nothing to animate: jump to the end
    animation_->stop();
    position_ = value ? 1.0 : 0.0;
  }
}

void ZymSwitchTrack::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double trackTop = (height() - *style_.trackHeight) / 2;
  QPainterPath track;
  track.addRoundedRect(QRectF(0, trackTop, *style_.trackWidth, *style_.trackHeight),
                       *style_.trackRadius, *style_.trackRadius);
  painter.fillPath(track, value_ ? *style_.trackColorActive : *style_.trackColor);
  const double margin = *style_.thumbMargin;
  const double travel = width() - *style_.thumbWidth - 2 * margin;
  QPainterPath knob;
  knob.addRoundedRect(QRectF(margin + travel * position_, (height() - *style_.thumbHeight) / 2,
                             *style_.thumbWidth, *style_.thumbHeight),
                      *style_.thumbRadius, *style_.thumbRadius);
  painter.fillPath(knob, value_ ? *style_.thumbColorActive : *style_.thumbColor);
}

ZymSwitchHorizontal::ZymSwitchHorizontal(bool value, QString label, std::function<void()> onTap,
                                         QWidget* child, ZymSwitchHorizontalStyle style,
                                         QWidget* parent)
    : QWidget(parent), style_(style.style()), value_(value), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("zymSwitchHorizontal"));
  setAttribute(Qt::WA_StyledBackground);
  setCursor(Qt::PointingHandCursor);
  setStyleSheet(QStringLiteral("#zymSwitchHorizontal{border:1px solid %1;border-radius:%2px;}")
                    .arg(style_.frameColor->name(QColor::HexArgb))
                    .arg(*style_.frameRadius));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 5, 10, 5);
  if (child != nullptr) {
    row->addWidget(child, 1);
  } else {
    label_ = new QLabel(label, this);
    row->addWidget(label_, 1);
    applyLabelStyle();
  }
  track_ = new ZymSwitchTrack(style_, value_, this);
  row->addWidget(track_);
}

void ZymSwitchHorizontal::applyLabelStyle() {
  if (label_ == nullptr) return;
  const ZymTextStyle& text = value_ ? *style_.onTextStyle : *style_.offTextStyle;
  label_->setFont(text.font);
  QPalette palette = label_->palette();
  if (text.color.isValid()) palette.setColor(QPalette::WindowText, text.color);
  label_->setPalette(palette);
}

void ZymSwitchHorizontal::setValue(bool value) {
  value_ = value;
  track_->setValue(value);
  applyLabelStyle();
}

void ZymSwitchHorizontal::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && onTap_) onTap_();
}

}  // namespace zym
