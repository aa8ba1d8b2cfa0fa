#include "controls/dialog/zym_dialog_body.h"

#include "controls/control_options.h"
#include "controls/dialog/zym_dialog.h"
#include "platform/runtime/debug_print.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <stdexcept>

namespace zym {

QCoro::Task<> ZymDialogBodyController::openDialog(QWidget* child, bool autoHeight, bool enableDrag,
                                                  QMargins padding) {
  if (!current_) throw std::logic_error("currentState == null!");
  auto opened = current_->openDialog(child, autoHeight, enableDrag, padding);
  co_await std::move(opened);
}

QWidget* ZymDialogBodyController::currentContext() const {
  if (!attached_) throw std::logic_error("currentState == null!");
  return current_.data();
}

void ZymDialogBodyController::attach(ZymDialogBody* body) {
  current_ = body;
  attached_ = true;
}

ZymDialogBody::ZymDialogBody(QWidget* body, ZymDialogBodyController& controller, QWidget* parent)
    : QWidget(parent), body_(body), animation_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("zymDialogBody"));
  body_->setParent(this);
  animation_->setDuration(100);
  animation_->setStartValue(0.0);
  animation_->setEndValue(10.0);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    inset_ = value.toDouble();
    place();
    update();
  });
  controller.attach(this);
}

QCoro::Task<> ZymDialogBody::openDialog(QWidget* child, bool autoHeight, bool enableDrag,
                                        QMargins padding) {
  const QPointer<ZymDialogBody> self(this);
  animation_->setDirection(QAbstractAnimation::Forward);
  animation_->start();
  const routing::OverlayHost host = [self] { return static_cast<QWidget*>(self.data()); };
  auto sheet = ZymDialog().show(child, host, enableDrag, autoHeight, padding);
  co_await std::move(sheet);
  if (!self) co_return;
  self->animation_->setDirection(QAbstractAnimation::Backward);
  self->animation_->start();
}

void ZymDialogBody::resizeEvent(QResizeEvent* event) {
  place();
  QWidget::resizeEvent(event);
}

void ZymDialogBody::place() {
  const int inset = static_cast<int>(inset_);
  body_->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
  if (inset > 0) {
    QPainterPath path;
    path.addRoundedRect(QRectF(body_->rect()), inset_, inset_);
    body_->setMask(QRegion(path.toFillPolygon().toPolygon()));
  } else {
    body_->clearMask();
  }
}

void ZymDialogBody::paintEvent(QPaintEvent*) {
  if (inset_ <= 0) return;
  QPainter painter(this);
  painter.fillRect(rect(), zymtheme().colorModalBack);
}

}  // namespace zym
