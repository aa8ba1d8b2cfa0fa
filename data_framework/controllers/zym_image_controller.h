#pragma once

#include "data_framework/controllers/zym_data_controller.h"
#include "data_framework/requests/zym_data_request.h"

namespace zym {

// A data controller whose list always comes from the server, whatever its mode (photos live
// only there), and which keeps no total count.
template <std::derived_from<ZymDataItem> T>
class ZymImageController : public ZymDataController<T> {
 public:
  using ZymDataController<T>::ZymDataController;

  [[nodiscard]] QCoro::Task<ZymRecordList> doRequestItems(
      std::optional<ZymDataRequestParams> filter) override {
    ZymDataRequest request(ZymItemType::of<T>(), ZymDataStorageType::server);
    ZymDataRequestParams params = filter ? std::move(*filter) : this->getRequestFilter();
    ZymRequestItemsOptions options{.autoRepeat = this->autoRepeat(),
                                   .autoRepeatCount = this->autoRepeatCount(),
                                   .loadReference = this->referenceList(),
                                   .userRetryIf = this->retryPredicate()};
    ZymRecordList list = co_await request.requestItems(std::move(params), std::move(options));
    co_return list;
  }
};

}  // namespace zym
