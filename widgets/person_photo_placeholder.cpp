#include "widgets/person_photo_placeholder.h"

#include <QPainter>
#include <QPainterPath>

namespace widgets {

PersonPhotoPlaceholder::PersonPhotoPlaceholder(QSize size, QWidget* parent) : QWidget(parent) {
  setFixedSize(size);
  setAttribute(Qt::WA_TranslucentBackground);
  setObjectName(QStringLiteral("person-photo-placeholder"));
}

void PersonPhotoPlaceholder::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Contained: the largest square of the box, centred.
  const double side = std::min(width(), height());
  const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
  QPainterPath disc;
  disc.addEllipse(box);
  painter.setClipPath(disc);
  painter.fillPath(disc, QColor(0xE0, 0xE3, 0xE7));
  const QColor figure(0x9A, 0xA1, 0xAB);
  painter.setPen(Qt::NoPen);
  painter.setBrush(figure);
  const double head = side * 0.36;
  painter.drawEllipse(QRectF(box.center().x() - head / 2, box.top() + side * 0.18, head, head));
  const double shoulders = side * 0.72;
  painter.drawEllipse(
      QRectF(box.center().x() - shoulders / 2, box.top() + side * 0.60, shoulders, side * 0.60));
}

}  // namespace widgets
