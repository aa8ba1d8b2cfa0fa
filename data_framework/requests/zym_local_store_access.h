#pragma once

#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/records/zym_data_item.h"

#include <QCoroTask>

#include <memory>

namespace zym {

// The device store as requests and record operations reach it. The store lives in a library
// built on top of this one (data_framework/db), so it is installed at start-up
// (zym_local_db_access.h does it for ZymLocalDb); tests may install a store of their own.
class ZymLocalStoreAccess {
 public:
  virtual ~ZymLocalStoreAccess() = default;

  // The records of the prototype's type that pass the parameters' filter.
  [[nodiscard]] virtual QCoro::Task<ZymRecordList> requestItems(ZymDataItemPtr prototype,
                                                                ZymDataRequestParams params) = 0;
  // Writes records of one type; each becomes state fill.
  [[nodiscard]] virtual QCoro::Task<> postItems(ZymRecordList items) = 0;
  // Removes records (with their table-part rows) from the store.
  [[nodiscard]] virtual QCoro::Task<> deleteItems(ZymRecordList items) = 0;

  // Into the current data context; null clears it.
  static void install(std::shared_ptr<ZymLocalStoreAccess> store);
  // Throws ZymDataException "local store not installed" when none is.
  [[nodiscard]] static ZymLocalStoreAccess& current();
};

}  // namespace zym
