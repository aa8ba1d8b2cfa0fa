#include "data_framework/requests/zym_request_persistence.h"

#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_exception.h"
#include "data_framework/requests/zym_data_delete.h"
#include "data_framework/requests/zym_data_post.h"
#include "data_framework/requests/zym_data_request.h"
#include "data_framework/requests/zym_local_store_access.h"

#include <memory>
#include <utility>

namespace zym {

namespace {

ZymDataRequestParams byIdFilter(const ZymDataItem& record) {
  ZymCompare compare;
  compare.add(record.primaryKeyField(), record.id(), ZymComparisonOperator::Equal);
  return ZymDataRequestParams({.compare = std::move(compare)});
}

}  // namespace

QCoro::Task<> ZymRequestPersistence::post(ZymDataItemPtr record) {
  const ZymDataItemPtr self = std::move(record);
  if (self->storageType() == ZymDataStorageType::local) {
    ZymRecordList items{self};
    auto write = ZymLocalStoreAccess::current().postItems(std::move(items));
    co_await std::move(write);
    co_return;
  }
  ZymDataPost post(self->itemType());
  post.setItemsToPost(ZymRecordList{self});
  std::optional<QStringList> references = ZymDataRequest::addAllReferences(self->itemType());
  auto posting = post.postItem(std::move(references));
  const ZymDataItemPtr saved = co_await std::move(posting);
  if (saved) zymAdoptSavedCopy(*self, *saved);
}

QCoro::Task<> ZymRequestPersistence::postItems(ZymRecordList items, ZymDataStorageType storage) {
  if (items.empty()) co_return;
  if (storage == ZymDataStorageType::local) {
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

QCoro::Task<> ZymRequestPersistence::removeItem(ZymDataItemPtr record) {
  const ZymDataItemPtr self = std::move(record);
  ZymDataDelete deletion(self->itemType(), ZymRecordList{self});
  auto deleting = deletion.deleteItems();
  co_await std::move(deleting);
}

QCoro::Task<ZymDataItemPtr> ZymRequestPersistence::getById(ZymDataItemPtr record,
                                                           ZymGetByIdOptions options) {
  const ZymDataItemPtr self = std::move(record);
  ZymDataRequestParams filter = byIdFilter(*self);
  ZymDataItemPtr found;
  if (self->storageType() == ZymDataStorageType::server) {
    ZymDataRequest request(self->itemType());
    ZymRequestItemOptions itemOptions{.autoRepeat = options.autoRepeat,
                                      .autoRepeatCount = options.autoRepeatCount,
                                      .filter = std::move(filter),
                                      .loadReference = options.loadReference};
    auto reading = request.requestItem(std::move(itemOptions));
    found = co_await std::move(reading);
    // The server has no such record: the caller's copy (maybe the cached one) stays intact.
    if (found->isEmpty()) co_return ZymDataItemPtr();
  } else {
    ZymDataItemPtr prototype = ZymDataClient::client().getNewObject(self->itemType());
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

QCoro::Task<ZymDataItemPtr> ZymRequestPersistence::selectRecordFromDb(
    const ZymDataItem& record, std::optional<QStringList> referenceList) {
  ZymDataRequestParams filter = byIdFilter(record);
  filter.setShowDeletedObjects(true);
  ZymDataRequest request(record.itemType(), record.storageType());
  ZymRequestItemOptions itemOptions{.autoRepeat = true,
                                    .autoRepeatCount = 3,
                                    .filter = std::move(filter),
                                    .loadReference = std::move(referenceList)};
  auto reading = request.requestItem(std::move(itemOptions));
  const ZymDataItemPtr stored = co_await std::move(reading);
  co_return stored;
}

void installRequestPersistence() {
  ZymRecordPersistence::install(std::make_shared<ZymRequestPersistence>());
}

}  // namespace zym
