#include "data_framework/controllers/zym_controller_filter.h"

#include "data_framework/controllers/zym_base_controller.h"
#include "platform/runtime/fire_and_forget.h"

namespace zym {

void ZymControllerFilter::refreshControllerWithDelay(std::optional<ZymDataRequestParams> filter) {
  if (controller_ == nullptr) return;
  const quint64 generation = ++generation_;
  pending_ = true;
  controller_->scheduler()(kDebounce, controller_, [this, generation, filter = std::move(filter)] {
    if (generation != generation_) return;
    pending_ = false;
    updateTick(filter);
  });
}

void ZymControllerFilter::cancelPendingRefresh() {
  ++generation_;
  pending_ = false;
}

void ZymControllerFilter::updateTick(std::optional<ZymDataRequestParams> filter) {
  if (controller_ == nullptr || controller_->isClosed()) return;
  runtime::fireAndForget(controller_->refreshData(std::move(filter)));
}

}  // namespace zym
