#include "platform/reactive/builder_view.h"

#include "platform/reactive/queued_once.h"

#include <QVBoxLayout>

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
  runOnceOnNextTurn(this, rebuildPending_, [this] { rebuild(); });
}

void BuilderView::rebuildOn(UpdateNotifier& notifier, const QStringList& keys) {
  notifier.add(this, keys, [this] { rebuild(); });
}

}  // namespace reactive
