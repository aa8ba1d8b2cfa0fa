#include "controls/zym_status_view.h"

#include "data_framework/controllers/zym_base_controller.h"
#include "data_framework/controllers/zym_controller_hooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zym {

ZymStatusView::ZymStatusView(const reactive::Observable<ZymControllerStatus>& status,
                             std::function<QWidget*()> builder, const ZymStatusViewOptions& options,
                             QWidget* parent)
    : QWidget(parent),
      builder_(std::move(builder)),
      needProgressBar_(options.needProgressBar),
      onLoading_(options.onLoading),
      onError_(options.onError),
      onEmpty_(options.onEmpty),
      layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  status.subscribe(this, [this](const ZymControllerStatus& value) { rebuild(value); });
  rebuild(status.value());
}

void ZymStatusView::rebuild(const ZymControllerStatus& status) {
  if (content_ != nullptr) {
    // Deleted later: the rebuild may come from a handler inside the old content.
    content_->hide();
    content_->deleteLater();
  }
  content_ = build(status);
  layout_->addWidget(content_);
}

QWidget* ZymStatusView::build(const ZymControllerStatus& status) const {
  switch (status.kind()) {
    case ZymStatusKind::loading:
      if (onLoading_) return onLoading_();
      if (needProgressBar_) {
        const auto& make = ZymControllerHooks::current().getDefaultProgressIndicator;
        return make ? make() : defaultProgressIndicator();
      }
      return builder_();
    case ZymStatusKind::error: {
      if (onError_) return onError_(status.message());
      auto* label = new QLabel(QStringLiteral("A error occurred: ") + status.message());
      label->setAlignment(Qt::AlignCenter);
      label->setWordWrap(true);
      return label;
    }
    case ZymStatusKind::empty: {
      if (onEmpty_) return onEmpty_();
      auto* nothing = new QWidget;
      nothing->setFixedSize(0, 0);
      return nothing;
    }
    case ZymStatusKind::success:
      break;
  }
  return builder_();
}

QWidget* obx(const ZymBaseController& controller, std::function<QWidget*()> builder,
             const ZymStatusViewOptions& options) {
  return new ZymStatusView(controller.publishedStatus(), std::move(builder), options);
}

QWidget* defaultProgressIndicator() {
  auto* box = new QWidget;
  auto* layout = new QHBoxLayout(box);
  auto* busy = new QProgressBar;
  busy->setRange(0, 0);  // no range: the bar runs as a busy indicator
  busy->setTextVisible(false);
  busy->setMaximumWidth(48);
  layout->addWidget(busy, 0, Qt::AlignCenter);
  return box;
}

}  // namespace zym
