#pragma once

#include "data_framework/records/zym_record_persistence.h"

namespace zym {

// Records' own operations over item requests, posting and deleting on the server, and over
// the installed device store for records kept locally.
class ZymRequestPersistence final : public ZymRecordPersistence {
 public:
  [[nodiscard]] QCoro::Task<> post(ZymDataItemPtr record) override;
  [[nodiscard]] QCoro::Task<> postItems(ZymRecordList items, ZymDataStorageType storage) override;
  [[nodiscard]] QCoro::Task<> removeItem(ZymDataItemPtr record) override;
  [[nodiscard]] QCoro::Task<ZymDataItemPtr> getById(ZymDataItemPtr record,
                                                    ZymGetByIdOptions options) override;
  [[nodiscard]] QCoro::Task<ZymDataItemPtr> selectRecordFromDb(
      const ZymDataItem& record, std::optional<QStringList> referenceList) override;
};

// Makes records' own operations go through the request layer.
void installRequestPersistence();

}  // namespace zym
