#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/records/zym_data_item.h"

#include "data_framework/requests/zym_data_request.h"

#include <utility>

namespace zym {

// Declared with the record, defined here: it is a request, and requests sit above records.
QCoro::Task<ZymRecordList> ZymDataItem::selectRecords(ZymItemType type, ZymDataRequestParams filter,
                                                      ZymSelectOptions options) {
  ZymDataRequest request(type, options.storageType);
  ZymRequestItemsOptions itemsOptions{.autoRepeat = options.autoRepeatCount > 0,
                                      .autoRepeatCount = options.autoRepeatCount,
                                      .cancelToken = std::move(options.cancelToken),
                                      .loadReference = std::move(options.loadReference)};
  auto reading = request.requestItems(std::move(filter), std::move(itemsOptions));
  const ZymRecordList items = co_await std::move(reading);
  co_return items;
}

}  // namespace zym
