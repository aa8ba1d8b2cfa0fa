// Favourites and recents of a base controller, kept through its ZymFavoritesStore.

#include "data_framework/controllers/zym_base_controller.h"
#include "data_framework/controllers/zym_controller_failures.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/requests/zym_data_request.h"
#include "platform/runtime/debug_print.h"

#include <algorithm>

namespace zym {
namespace {

ZymRecordList::const_iterator findRecord(const ZymRecordList& list, const ZymDataItem& item) {
  return std::find_if(list.begin(), list.end(),
                      [&item](const ZymDataItemPtr& other) { return other && other->equal(item); });
}

QStringList idsOf(const ZymRecordList& list) {
  QStringList ids;
  for (const ZymDataItemPtr& item : list) ids.append(item->id());
  return ids;
}

}  // namespace

// The member is returned as a copy: QCoro moves whatever co_return names.
QCoro::Task<ZymRecordList> ZymBaseController::getFavorites() {
  const auto alive = keepAlive();
  if (favoritesLoaded_ || favoritesLoading_ || !favoritesStore_)
    co_return ZymRecordList(favorites_);
  favoritesLoading_ = true;
  const QString type = typeName();
  try {
    ZymRecordList favorites = co_await resolveStoredIds(favoritesStore_->favoriteIds(type), true);
    if (isClosed()) co_return ZymRecordList(favorites_);
    ZymRecordList recents = co_await resolveStoredIds(favoritesStore_->recentIds(type), false);
    if (isClosed()) co_return ZymRecordList(favorites_);
    favorites_.insert(favorites_.end(), favorites.begin(), favorites.end());
    recents_.insert(recents_.end(), recents.begin(), recents.end());
    favoritesLoaded_ = true;
  } catch (...) {
    favoritesLoading_ = false;
    throw;
  }
  favoritesLoading_ = false;
  co_return ZymRecordList(favorites_);
}

QCoro::Task<> ZymBaseController::loadFavoritesQuietly() {
  // The list itself has arrived: a failure of the favourites must not keep its views waiting.
  try {
    (void)co_await getFavorites();
  } catch (const std::exception& failure) {
    if (isProgrammingFault(std::current_exception())) throw;
    runtime::debugPrint(QStringLiteral("[zym_data] favourites not loaded: ") +
                        QString::fromUtf8(failure.what()));
  }
}

QCoro::Task<ZymRecordList> ZymBaseController::resolveStoredIds(QStringList ids, bool favorites) {
  const QString stored = ids.join(QLatin1Char(','));
  ids.removeAll(QString());
  ZymRecordList resolved;
  QStringList missing;
  for (const QString& id : ids) {
    const ZymRecordList& listed = items();
    const auto found = std::find_if(listed.begin(), listed.end(),
                                    [&id](const ZymDataItemPtr& item) { return item->id() == id; });
    if (found != listed.end()) {
      resolved.push_back(*found);
    } else {
      missing.append(id);
    }
  }
  if (missing.isEmpty()) co_return resolved;

  const ZymDataItemPtr prototype = ZymDataClient::client().getNewObject(dataType_);
  ZymCompare byIds;
  byIds.add(prototype->primaryKeyField(), missing, ZymComparisonOperator::In);
  ZymDataRequestParams params({.compare = std::move(byIds)});
  ZymDataRequest request(dataType_, storageType());
  ZymRequestItemsOptions options{.loadReference = referenceList_};
  const ZymRecordList found = co_await request.requestItems(std::move(params), std::move(options));
  if (isClosed()) co_return resolved;
  resolved.insert(resolved.end(), found.begin(), found.end());

  // Ids of records that are gone leave the stored list.
  const QStringList resolvedIds = idsOf(resolved);
  if (resolvedIds.join(QLatin1Char(',')) != stored && favoritesStore_) {
    const QString type = prototype->typeName();
    if (favorites) {
      favoritesStore_->storeFavoriteIds(type, resolvedIds);
    } else {
      favoritesStore_->storeRecentIds(type, resolvedIds);
    }
  }
  co_return resolved;
}

void ZymBaseController::toggleFavorite(const ZymDataItemPtr& item) {
  const auto found = findRecord(favorites_, *item);
  if (found != favorites_.end()) {
    favorites_.erase(found);
    if (favoritesStore_) favoritesStore_->removeFavoriteId(item->typeName(), item->id());
    return;
  }
  favorites_.push_back(item);
  if (favoritesStore_) favoritesStore_->addFavoriteId(item->typeName(), item->id());
}

void ZymBaseController::addRecent(const ZymDataItemPtr& item) {
  if (!favoritesStore_) return;
  const auto found = findRecord(recents_, *item);
  if (found != recents_.end()) recents_.erase(found);
  recents_.insert(recents_.begin(), item);
  if (recents_.size() > static_cast<std::size_t>(ZymFavoritesStore::kMaxRecents)) {
    recents_.resize(ZymFavoritesStore::kMaxRecents);
  }
  favoritesStore_->addRecentId(item->typeName(), item->id());
}

}  // namespace zym
