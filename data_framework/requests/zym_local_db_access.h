#pragma once

// Header only: zelvaro_data cannot link the store library built on top of it, so whoever
// links both (start-up, tests) installs the store with this.

#include "data_framework/db/zym_local_db.h"
#include "data_framework/requests/zym_local_store_access.h"

#include <memory>
#include <utility>

namespace zym {

class ZymLocalDbAccess final : public ZymLocalStoreAccess {
 public:
  explicit ZymLocalDbAccess(ZymLocalDb& db) : db_(db) {}

  [[nodiscard]] QCoro::Task<ZymRecordList> requestItems(ZymDataItemPtr prototype,
                                                        ZymDataRequestParams params) override {
    return db_.requestItems(std::move(prototype), std::move(params));
  }
  [[nodiscard]] QCoro::Task<> postItems(ZymRecordList items) override {
    return db_.postItems(std::move(items));
  }
  [[nodiscard]] QCoro::Task<> deleteItems(ZymRecordList items) override {
    return db_.deleteItems(std::move(items));
  }

 private:
  ZymLocalDb& db_;
};

// Makes requests and records of local storage use the store (the program's own by default).
inline void installLocalDbAccess(ZymLocalDb& db = ZymLocalDb::instance()) {
  ZymLocalStoreAccess::install(std::make_shared<ZymLocalDbAccess>(db));
}

}  // namespace zym
