#include "login/access_wrapper.h"

#include "controls/zym_future_progress_exception.h"
#include "controls/zym_simple_dialog.h"
#include "login/access_wrapper_texts.h"
#include "model/access_request.h"
#include "model/enums/e_access_doc_type.h"
#include "platform/routing/overlay_host.h"
#include "platform/runtime/fire_and_forget.h"
#include "rights/access_perm_controller.h"
#include "rights/access_request_policy.h"
#include "rights/access_request_reason_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace login {
namespace {

// A plain coroutine function, not a lambda: a lambda's captures die with its closure while
// the coroutine is still suspended.
QCoro::Task<std::shared_ptr<model::AccessRequest>> sendRequest(zym::ZymDataItemPtr object,
                                                               QString comment) {
  const auto controller = std::make_shared<AccessPermController>();
  const std::shared_ptr<const model::EAccessDocType> kind = model::EAccessDocType::add();
  co_return co_await controller->createRequest(kind, std::move(object), std::move(comment));
}

}  // namespace

// The transparent layer over a read-only form: takes every mouse and key event, so none
// reaches the form; a click (or Enter / Space while it has focus) is a press.
class AccessWrapper::Blocker final : public QWidget {
 public:
  Blocker(AccessWrapper* wrapper) : QWidget(wrapper), wrapper_(wrapper) {
    setObjectName(QStringLiteral("accessWrapperBlocker"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::ForbiddenCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      wrapper_->press();
    }
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
  void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
  void wheelEvent(QWheelEvent* event) override { event->accept(); }
  void keyPressEvent(QKeyEvent* event) override {
    event->accept();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
      wrapper_->press();
    }
  }
  void keyReleaseEvent(QKeyEvent* event) override { event->accept(); }
  void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }

 private:
  AccessWrapper* wrapper_;
};

AccessWrapper::AccessWrapper(QWidget* child, bool hasWriteRight, zym::ZymDataItemPtr object,
                             QWidget* parent)
    : QWidget(parent), child_(child), hasWriteRight_(hasWriteRight), object_(std::move(object)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child_);
  if (hasWriteRight_) return;

  blocker_ = new Blocker(this);
  blocker_->setGeometry(rect());
  blocker_->raise();
  // Keyboard input must not reach the form either: none of its widgets takes focus, and
  // focus that still lands inside it (a widget added later) moves to the layer.
  child_->setFocusPolicy(Qt::NoFocus);
  for (QWidget* widget : child_->findChildren<QWidget*>()) {
    widget->setFocusPolicy(Qt::NoFocus);
  }
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { keepFocusOut(now); });
}

void AccessWrapper::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (blocker_) {
    blocker_->setGeometry(rect());
    blocker_->raise();
  }
}

void AccessWrapper::keepFocusOut(QWidget* now) {
  if (now && (now == child_ || child_->isAncestorOf(now))) {
    now->setFocusPolicy(Qt::NoFocus);
    blocker_->setFocus(Qt::OtherFocusReason);
  }
}

void AccessWrapper::press() {
  // One press at a time: a press while its dialogs are up is ignored.
  if (busy_ || hasWriteRight_) return;
  busy_ = true;
  runtime::fireAndForget(handlePress());
}

QCoro::Task<> AccessWrapper::handlePress() {
  const QPointer<AccessWrapper> self(this);
  const zym::ZymDataItemPtr object = object_;
  if (!access_request_policy::canRequestAccess(*object)) {
    // Arguments are named rather than made in the awaited expression: GCC 12 may destroy
    // such temporaries twice.
    QString refusal = access_request_policy::accessRequestRefusalText(*object);
    routing::OverlayHost host = routing::activeNavigatorHost();
    co_await zym::showZymSimpleDialog(std::move(refusal), std::move(host));
  } else {
    co_await requestAccess();
  }
  if (self) {
    self->busy_ = false;
    emit self->pressHandled();
  }
}

QCoro::Task<> AccessWrapper::requestAccess() {
  const QPointer<AccessWrapper> self(this);
  const zym::ZymDataItemPtr object = object_;
  QString text = accessWrapperText(AccessWrapperText::requestReason);
  QString title = accessRequestReasonTitle();
  routing::OverlayHost host = routing::activeNavigatorHost();
  const std::optional<QString> reason =
      co_await showAccessRequestReasonDialog(std::move(text), std::move(title), std::move(host));
  if (!reason || !self || !self->stillShown()) co_return;

  std::function<QCoro::Task<std::shared_ptr<model::AccessRequest>>()> send =
      [object, comment = *reason]() { return sendRequest(object, comment); };
  std::shared_ptr<model::AccessRequest> request;
  try {
    request = co_await zym::zymFutureProgressAndException(std::move(send));
  } catch (...) {
    // Shown to the user by the progress operation; the press ends here.
    co_return;
  }
  if (!request || !self || !self->stillShown()) co_return;
  QString confirmation = accessWrapperText(request->waitsForVouch() ? AccessWrapperText::sentNoOwner
                                                                    : AccessWrapperText::sent);
  routing::OverlayHost confirmationHost = routing::activeNavigatorHost();
  co_await zym::showZymSimpleDialog(std::move(confirmation), std::move(confirmationHost));
}

}  // namespace login
