#include "data_framework/records/zym_data_context.h"
#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_record_persistence.h"

#include <utility>

namespace zym {

namespace {

// Records run their own operations across waits: the caller's pointer keeps them alive.
ZymDataItemPtr heldRecord(const ZymDataItem& record, const char* operation) {
  ZymDataItemPtr self = std::const_pointer_cast<ZymDataItem>(record.weak_from_this().lock());
  if (!self) {
    throw ZymDataException(QStringLiteral("%1: the %2 record must be held by a shared pointer")
                               .arg(QString::fromLatin1(operation), record.typeName()));
  }
  return self;
}

}  // namespace

void ZymRecordPersistence::install(std::shared_ptr<ZymRecordPersistence> persistence) {
  ZymDataContext::current().setRecordPersistence(std::move(persistence));
}

ZymRecordPersistence& ZymRecordPersistence::current() {
  const std::shared_ptr<ZymRecordPersistence>& installed =
      ZymDataContext::current().recordPersistence();
  if (!installed) {
    throw ZymDataException(
        QStringLiteral("records cannot reach the server or the device store: no request layer "
                       "is installed"));
  }
  return *installed;
}

QCoro::Task<> ZymDataItem::post() {
  ZymDataItemPtr self = heldRecord(*this, "post");
  return ZymRecordPersistence::current().post(std::move(self));
}

QCoro::Task<> ZymDataItem::postItems(ZymRecordList items) {
  return ZymRecordPersistence::current().postItems(std::move(items), storageType_);
}

QCoro::Task<> ZymDataItem::removeItem() {
  ZymDataItemPtr self = heldRecord(*this, "removeItem");
  return ZymRecordPersistence::current().removeItem(std::move(self));
}

QCoro::Task<ZymDataItemPtr> ZymDataItem::getById(ZymGetByIdOptions options) {
  ZymDataItemPtr self = heldRecord(*this, "getById");
  return ZymRecordPersistence::current().getById(std::move(self), std::move(options));
}

QCoro::Task<ZymDataItemPtr> ZymDataItem::selectRecordFromDb(
    std::optional<QStringList> referenceList) const {
  return ZymRecordPersistence::current().selectRecordFromDb(*this, std::move(referenceList));
}

}  // namespace zym
