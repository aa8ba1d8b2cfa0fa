#include "data_framework/zym_data_client.h"
#include "data_framework/zym_data_delete.h"
#include "data_framework/zym_data_exception.h"
#include "data_framework/zym_data_item.h"
#include "data_framework/zym_data_post.h"
#include "data_framework/zym_data_request.h"
#include "data_framework/zym_local_store_access.h"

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

ZymDataRequestParams byIdFilter(const ZymDataItem& record) {
  ZymCompare compare;
  compare.add(record.primaryKeyField(), record.id(), ZymComparisonOperator::Equal);
  return ZymDataRequestParams({.compare = std::move(compare)});
}

}  // namespace

QCoro::Task<> ZymDataItem::post() {
  const ZymDataItemPtr self = heldRecord(*this, "post");
  if (storageType_ == ZymDataStorageType::local) {
    ZymRecordList items{self};
    auto write = ZymLocalStoreAccess::current().postItems(std::move(items));
    co_await std::move(write);
    co_return;
  }
  ZymDataPost post(itemType());
  post.setItemsToPost(ZymRecordList{self});
  std::optional<QStringList> references = ZymDataRequest::addAllReferences(itemType());
  auto posting = post.postItem(std::move(references));
  const ZymDataItemPtr saved = co_await std::move(posting);
  if (saved) zymAdoptSavedCopy(*self, *saved);
}

QCoro::Task<> ZymDataItem::postItems(ZymRecordList items) {
  if (items.empty()) co_return;
  if (storageType_ == ZymDataStorageType::local) {
    auto write = ZymLocalStoreAccess::current().postItems(std::move(items));
    co_await std::move(write);
    co_return;
  }
  const ZymItemType type = items.front()->itemType();
  ZymDataPost post(type);
  post.setItemsToPost(items);
  std::optional<QStringList> references = ZymDataRequest::addAllReferences(type);
  auto posting = post.postItems(std::move(references));
  const ZymRecordList saved = co_await std::move(posting);
  for (const ZymDataItemPtr& copy : saved) {
    for (const ZymDataItemPtr& item : items) {
      if (item->id() != copy->id()) continue;
      if (item != copy) item->copyFieldValues(*copy);
      item->setState(ZymDataItemState::fill);
      break;
    }
  }
}

QCoro::Task<> ZymDataItem::removeItem() {
  const ZymDataItemPtr self = heldRecord(*this, "removeItem");
  ZymDataDelete deletion(itemType(), ZymRecordList{self});
  auto deleting = deletion.deleteItems();
  co_await std::move(deleting);
}

QCoro::Task<ZymDataItemPtr> ZymDataItem::getById(ZymGetByIdOptions options) {
  const ZymDataItemPtr self = heldRecord(*this, "getById");
  ZymDataRequestParams filter = byIdFilter(*this);
  ZymDataItemPtr found;
  if (storageType_ == ZymDataStorageType::server) {
    ZymDataRequest request(itemType());
    ZymRequestItemOptions itemOptions{.autoRepeate = options.autoRepeate,
                                      .autoRepeateCount = options.autoRepeateCount,
                                      .filter = std::move(filter),
                                      .loadReference = options.loadReference};
    auto reading = request.requestItem(std::move(itemOptions));
    found = co_await std::move(reading);
    // The server has no such record: the caller's copy (maybe the cached one) stays intact.
    if (found->isEmpty()) co_return ZymDataItemPtr();
  } else {
    ZymDataItemPtr prototype = ZymDataClient::client().getNewObject(itemType());
    auto reading =
        ZymLocalStoreAccess::current().requestItems(std::move(prototype), std::move(filter));
    const ZymRecordList stored = co_await std::move(reading);
    if (stored.empty()) {
      throw ZymDataException(QStringLiteral("getById: %1 %2 is not in the local store")
                                 .arg(self->typeName(), self->id()));
    }
    found = stored.front();
  }
  if (found != self) {
    self->copyFieldValues(*found);
    self->setState(found->state());
    self->setDocState(found->docState());
  }
  co_return self;
}

QCoro::Task<ZymRecordList> ZymDataItem::selectRecords(ZymItemType type, ZymDataRequestParams filter,
                                                      ZymSelectOptions options) {
  ZymDataRequest request(type, options.storageType);
  ZymRequestItemsOptions itemsOptions{.autoRepeate = options.autoRepeateCount > 0,
                                      .autoRepeateCount = options.autoRepeateCount,
                                      .cancelToken = std::move(options.cancelToken),
                                      .loadReference = std::move(options.loadReference)};
  auto reading = request.requestItems(std::move(filter), std::move(itemsOptions));
  const ZymRecordList items = co_await std::move(reading);
  co_return items;
}

QCoro::Task<ZymDataItemPtr> ZymDataItem::selectRecordFromDb(
    std::optional<QStringList> referenceList) const {
  ZymDataRequestParams filter = byIdFilter(*this);
  filter.setShowDeletedObjects(true);
  ZymDataRequest request(itemType(), storageType_);
  ZymRequestItemOptions itemOptions{.autoRepeate = true,
                                    .autoRepeateCount = 3,
                                    .filter = std::move(filter),
                                    .loadReference = std::move(referenceList)};
  auto reading = request.requestItem(std::move(itemOptions));
  const ZymDataItemPtr record = co_await std::move(reading);
  co_return record;
}

}  // namespace zym
