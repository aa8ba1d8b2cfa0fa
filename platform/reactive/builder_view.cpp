#include "platform/reactive/builder_view.h"

#include "platform/runtime/uncaught_errors.h"

#include <QMetaObject>
#include <QVBoxLayout>

#include <exception>

namespace reactive {

BuilderView::BuilderView(Builder builder, QWidget* parent)
    : QWidget(parent), builder_(std::move(builder)), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

void BuilderView::rebuild() {
  if (content_) {
    layout_->removeWidget(content_);
    content_->hide();
    content_->deleteLater();
  }
  content_ = builder_ ? builder_() : nullptr;
  if (content_) {
    layout_->addWidget(content_);
  }
}

void BuilderView::rebuildLater() {
  if (rebuildPending_) {
    return;
  }
  rebuildPending_ = true;
  // Queued on this view: one destroyed meanwhile is never built again.
  QMetaObject::invokeMethod(
      this,
      [this] {
        rebuildPending_ = false;
        try {
          rebuild();
        } catch (...) {
          runtime::reportUncaughtError(runtime::ErrorOrigin::Framework, std::current_exception());
        }
      },
      Qt::QueuedConnection);
}

void BuilderView::rebuildOn(UpdateNotifier& notifier, const QStringList& keys) {
  notifier.add(this, keys, [this] { rebuild(); });
}

}  // namespace reactive
