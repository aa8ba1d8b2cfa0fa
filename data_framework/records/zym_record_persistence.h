#pragma once

#include "data_framework/records/zym_data_item.h"

#include <QCoroTask>
#include <QStringList>

#include <memory>
#include <optional>

namespace zym {

// What a record's own server and device-store operations (post, getById …) need.
// Records sit below the request layer, so the request layer installs its implementation
// (requests/zym_request_persistence.h) and the record operations go through it.
class ZymRecordPersistence {
 public:
  virtual ~ZymRecordPersistence() = default;

  [[nodiscard]] virtual QCoro::Task<> post(ZymDataItemPtr record) = 0;
  // Records of one type, saved where `storage` says.
  [[nodiscard]] virtual QCoro::Task<> postItems(ZymRecordList items,
                                                ZymDataStorageType storage) = 0;
  [[nodiscard]] virtual QCoro::Task<> removeItem(ZymDataItemPtr record) = 0;
  [[nodiscard]] virtual QCoro::Task<ZymDataItemPtr> getById(ZymDataItemPtr record,
                                                            ZymGetByIdOptions options) = 0;
  // Reads what it needs of `record` before its first wait, so the record need not be shared.
  [[nodiscard]] virtual QCoro::Task<ZymDataItemPtr> selectRecordFromDb(
      const ZymDataItem& record, std::optional<QStringList> referenceList) = 0;

  // Into the current context; null clears it.
  static void install(std::shared_ptr<ZymRecordPersistence> persistence);
  // Throws ZymDataException when no request layer is installed.
  [[nodiscard]] static ZymRecordPersistence& current();
};

}  // namespace zym
