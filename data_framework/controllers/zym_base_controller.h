#pragma once

#include "data_framework/controllers/zym_controller_filter.h"
#include "data_framework/controllers/zym_controller_regime.h"
#include "data_framework/controllers/zym_controller_status.h"
#include "data_framework/controllers/zym_data_controller_mode.h"
#include "data_framework/controllers/zym_favorites_store.h"
#include "data_framework/controllers/zym_item_page_open_options.h"
#include "data_framework/controllers/zym_item_page_post_options.h"
#include "data_framework/controllers/zym_update_key.h"
#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/query/zym_sorting.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_item_type.h"
#include "data_framework/transport/zym_retry.h"
#include "platform/reactive/controller.h"
#include "platform/reactive/event.h"
#include "platform/reactive/observable.h"
#include "platform/routing/scheduler.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace zym {

class ZymBaseController;

// Named options of the constructor.
struct ZymBaseControllerOptions final {
  bool requestOnInit = false;
  ZymBaseController* masterController = nullptr;
  bool autoRepeat = false;
  int autoRepeatCount = 10;
  std::optional<ZymDataControllerMode> controllerMode = std::nullopt;
  // None: the base record type.
  ZymItemType dataType = {};
};

// The base of the controllers that screens bind to. It owns the list of records of one type
// that a screen shows, the list's status, the selected record with its unedited backup, and
// the operations screens call: request the list, refresh and select one record, open an item
// page on a copy, post or cancel the edit, create, delete and post in the background. A
// detail controller follows a master: it shows the master's status while the master is not
// ready and requests its list again whenever the master's selection changes.
//
// Overlapping asynchronous calls are told apart by the request id (only the latest list
// request is applied), the refresh counter and the selection generation. Every coroutine
// returns quietly when it resumes after the controller has closed.
//
// Application controllers override getRequestFilter, afterRequestItems, doRequestItems,
// itemPageOpen, refreshData, itemPagePost, requestItems, afterRefreshItem, doCreateNewItem,
// deleteItems and afterUpdate.
class ZymBaseController : public reactive::Controller {
  Q_OBJECT

 public:
  using ItemHandler = std::function<void(const ZymDataItemPtr& item)>;
  using BatchHandler = std::function<void(const ZymRecordList& items)>;

  explicit ZymBaseController(ZymBaseControllerOptions options = {});
  ~ZymBaseController() override;

  // ---- Configuration ------------------------------------------------------------------
  [[nodiscard]] const ZymItemType& dataType() const { return dataType_; }
  [[nodiscard]] const ZymDataControllerMode& controllerMode() const { return controllerMode_; }
  [[nodiscard]] ZymDataStorageType storageType() const { return controllerMode_.storageType; }
  [[nodiscard]] virtual ZymBaseController* masterController() const { return master_; }
  [[nodiscard]] bool requestOnInit() const { return requestOnInit_; }
  void setRequestOnInit(bool value) { requestOnInit_ = value; }
  [[nodiscard]] bool autoSelectFirstItem() const { return autoSelectFirstItem_; }
  void setAutoSelectFirstItem(bool value) { autoSelectFirstItem_ = value; }
  [[nodiscard]] bool autoRepeat() const { return autoRepeat_; }
  void setAutoRepeat(bool value) { autoRepeat_ = value; }
  [[nodiscard]] int autoRepeatCount() const { return autoRepeatCount_; }
  void setAutoRepeateCount(int value) { autoRepeatCount_ = value; }
  // Reference paths read with list requests and favourites; none: every path of the type.
  [[nodiscard]] const std::optional<QStringList>& referenceList() const { return referenceList_; }
  void setReferenceList(std::optional<QStringList> list) { referenceList_ = std::move(list); }
  // Reference paths read when one record is refreshed; none: every path of the type.
  [[nodiscard]] const std::optional<QStringList>& itemReferenceList() const {
    return itemReferenceList_;
  }
  void setItemReferenceList(std::optional<QStringList> list) {
    itemReferenceList_ = std::move(list);
  }
  [[nodiscard]] bool showPostErrors() const { return showPostErrors_; }
  void setShowPostErrors(bool value) { showPostErrors_ = value; }
  [[nodiscard]] const ZymSorting& sorting() const { return sorting_; }
  void setSorting(ZymSorting sorting) { sorting_ = std::move(sorting); }
  [[nodiscard]] std::optional<int> top() const { return top_; }
  void setTop(std::optional<int> top) { top_ = top; }
  [[nodiscard]] ZymControllerRegime regime() const { return regime_; }
  void setRegime(ZymControllerRegime regime) { regime_ = regime; }
  [[nodiscard]] const ItemHandler& onSelected() const { return onSelected_; }
  void setOnSelected(ItemHandler handler) { onSelected_ = std::move(handler); }
  [[nodiscard]] ZymControllerFilter& controllerFilter() { return *filter_; }
  // Told of each repeated failure of the sign-in calls when this controller connects the
  // server; by default shows it as the error status.
  [[nodiscard]] const ZymOnRetry& onRetry() const { return onRetry_; }
  void setOnRetry(ZymOnRetry handler) { onRetry_ = std::move(handler); }
  // The favourites and recents store; onInit takes the application's when none is set.
  [[nodiscard]] const std::shared_ptr<ZymFavoritesStore>& userSettingsController() const {
    return favoritesStore_;
  }
  void setUserSettingsController(std::shared_ptr<ZymFavoritesStore> store) {
    favoritesStore_ = std::move(store);
  }
  // The waits of the controller (the filter's debounce, the post queue's retry).
  [[nodiscard]] const routing::Scheduler& scheduler() const { return scheduler_; }
  void setScheduler(routing::Scheduler scheduler) { scheduler_ = std::move(scheduler); }

  // ---- State ------------------------------------------------------------------------------
  // The list and the selection are observable: a view that reads them inside a tracked
  // build (reactive::TrackedBuilder), or subscribes to them, follows them without being
  // refreshed by hand. Each changes only through the operations below.
  [[nodiscard]] const ZymRecordList& items() const { return items_.value(); }
  [[nodiscard]] const reactive::Observable<ZymRecordList>& itemsObservable() const {
    return items_;
  }
  [[nodiscard]] const ZymDataItemPtr& selectedItem() const { return selectedItem_.value(); }
  [[nodiscard]] const reactive::Observable<ZymDataItemPtr>& selectedItemObservable() const {
    return selectedItem_;
  }
  // Chooses the record a master-detail pair or an item page works on. Broadcasts
  // selectedItemChanged when the new record is not equal to the old one.
  void setSelectedItem(ZymDataItemPtr item);
  [[nodiscard]] const ZymDataItemPtr& backupItem() const { return backupItem_; }
  [[nodiscard]] const ZymControllerStatus& status() const { return status_; }
  // The master's status while the master is not ready, else the own one.
  [[nodiscard]] ZymControllerStatus currentStatus() const;
  // What status-bound views show.
  [[nodiscard]] const reactive::Observable<ZymControllerStatus>& publishedStatus() const {
    return published_;
  }
  [[nodiscard]] bool requestPending() const { return requestPending_; }
  [[nodiscard]] std::optional<std::int64_t> totalCount() const { return totalCount_; }
  [[nodiscard]] const QString& requestId() const { return requestId_; }
  [[nodiscard]] int refreshCounter() const { return refreshCounter_; }
  [[nodiscard]] int selectionGeneration() const { return selectionGeneration_; }
  [[nodiscard]] bool isPosting() const { return isPosting_; }
  [[nodiscard]] const ZymRecordList& postQueue() const { return postQueue_; }
  [[nodiscard]] const ZymRecordList& favorites() const { return favorites_; }
  [[nodiscard]] const ZymRecordList& recents() const { return recents_; }
  [[nodiscard]] bool favoritesLoaded() const { return favoritesLoaded_; }

  [[nodiscard]] reactive::Event<>& selectedItemChanged() { return selectedItemChanged_; }
  [[nodiscard]] reactive::Event<>& itemsRequested() { return itemsRequested_; }
  [[nodiscard]] reactive::Event<>& notifyEvent() { return notifyEvent_; }

  // ---- Notification -----------------------------------------------------------------------
  // With keys: rebuilds the views under those keys only. Without: rebuilds the views under
  // every key and publishes the effective status (views rebuild even when it is unchanged).
  // Either way broadcasts notifyEvent.
  void sendNotify(const QList<ZymUpdateKey>& keys = {});
  // The key of that name, made on first use; the same object for every call.
  [[nodiscard]] const ZymUpdateKey& getUpdateKey(const QString& name);
  void registerUpdateKey(const ZymUpdateKey& key);
  void unregisterUpdateKey(const ZymUpdateKey& key);
  [[nodiscard]] int updateKeyUseCount(const ZymUpdateKey& key) const;
  // Rebuilds the view whenever the key is notified (and on every notification without keys)
  // until the view is destroyed, which counts the key's use down again.
  void addKeyedView(const QObject* view, const ZymUpdateKey& key, std::function<void()> rebuild);

  // ---- The list ------------------------------------------------------------------------------
  // Requests the list (only the latest request of the controller is applied), loads the
  // favourites once and notifies. A superseded request ends normally without changing
  // anything; other failures are recorded in the status and passed on.
  [[nodiscard]] virtual QCoro::Task<> requestItems(std::optional<ZymDataRequestParams> filter = {},
                                                   QList<ZymUpdateKey> keys = {});
  // Publishes loading, then requestItems.
  [[nodiscard]] virtual QCoro::Task<> refreshData(std::optional<ZymDataRequestParams> filter = {},
                                                  QList<ZymUpdateKey> keys = {});
  // Reads the list (none: getRequestFilter) and the total count.
  [[nodiscard]] virtual QCoro::Task<ZymRecordList> doRequestItems(
      std::optional<ZymDataRequestParams> filter);
  // And-filter with the search words (when the filter allows them), top and sorting.
  [[nodiscard]] virtual ZymDataRequestParams getRequestFilter();
  [[nodiscard]] virtual QCoro::Task<> afterRequestItems(const ZymRecordList& items);
  [[nodiscard]] virtual QCoro::Task<> afterUpdate();
  [[nodiscard]] virtual QCoro::Task<> afterRefreshItem(const ZymDataItemPtr& item);
  // Whether the requests of this controller repeat a failure: not once it has closed.
  [[nodiscard]] bool retryRequestIf(const std::exception_ptr& failure) const;
  // retryRequestIf in the form requests take; safe to call after the controller is gone.
  [[nodiscard]] ZymRetryIf retryPredicate() const;
  // Sorts the list by `sorting`, else by the sorting text of getRequestFilter.
  void sortDataItemList();
  // Loads the favourites and recents once; gives the favourites.
  [[nodiscard]] QCoro::Task<ZymRecordList> getFavorites();
  // Adds the record to the favourites or removes it; the store refuses one beyond its limit
  // (the failure passes on, the record stays in `favorites`).
  void toggleFavorite(const ZymDataItemPtr& item);
  // Puts the record first among the recents (at most 25); only with a store.
  void addRecent(const ZymDataItemPtr& item);

  // ---- One record ------------------------------------------------------------------------------
  // Re-reads a record (deleted ones too); a new or id-less record comes back unchanged.
  [[nodiscard]] QCoro::Task<ZymDataItemPtr> refreshItem(
      ZymDataItemPtr item, std::optional<QStringList> referenceList = {});
  [[nodiscard]] QCoro::Task<ZymDataItemPtr> refreshCurrentItem(
      std::optional<QStringList> referenceList = {});
  // Selects the record and re-reads it; only the latest such call applies its result.
  [[nodiscard]] QCoro::Task<> setAndRefreshSelectedItem(
      ZymDataItemPtr item, std::optional<QStringList> referenceList = {});
  // Selects a copy of the record (re-read first with needRefreshSelectedItem) and opens the
  // page, replacing the current one with offPage.
  virtual void itemPageOpen(ZymDataItemPtr item, const QString& pageName,
                            ZymItemPageOpenOptions options = {});
  void newItemPageOpen(const QString& pageName);
  [[nodiscard]] QCoro::Task<> createAndSetSelectedItem();
  [[nodiscard]] virtual QCoro::Task<ZymDataItemPtr> doCreateNewItem();
  // Validates and posts the selected copy and puts it into the list at the place of its
  // unedited record (a new one at the end). True when posted; a failed post is shown and
  // passed on. Without a selected record it fails with ZymDataException, as deleteItem does.
  [[nodiscard]] virtual QCoro::Task<bool> itemPagePost(ZymItemPagePostOptions options = {});
  // Leaves the item page; an edited copy asks the save-or-cancel question first.
  [[nodiscard]] QCoro::Task<> itemPageCancel(QPointer<QWidget> context,
                                             std::function<void()> onBack = {});
  [[nodiscard]] bool isModified() const;
  void saveBackup(const ZymDataItemPtr& item);
  [[nodiscard]] QCoro::Task<> postSelectedItem();
  [[nodiscard]] QCoro::Task<> postItems(ZymRecordList items);
  // Queues a record for posting in the background; failed batches are retried every second
  // and a record is dropped after autoRepeatCount failed attempts.
  void postItemQueue(ZymDataItemPtr item, BatchHandler onFailure = {}, BatchHandler onSuccess = {});
  // Deletes the selected record; without one it fails with ZymDataException.
  [[nodiscard]] QCoro::Task<> deleteItem(bool goBack = true);
  [[nodiscard]] virtual QCoro::Task<> deleteItems(ZymRecordList items);
  [[nodiscard]] QCoro::Task<> itemsRemove(ZymRecordList items);

 protected:
  void onInit() override;
  void onClose() override;

  // For the controllers built on this one (table parts, paged lists, settings), which keep
  // the list, the edit and the status their own way.
  void setItems(ZymRecordList items) { items_.set(std::move(items)); }
  void setBackupItem(ZymDataItemPtr item) { backupItem_ = std::move(item); }
  void setStatus(ZymControllerStatus status) { status_ = std::move(status); }
  void setRequestPending(bool value) { requestPending_ = value; }

  // Closes the item page the context belongs to (the active navigator's top page when the
  // context has gone).
  virtual void closeItemPage(QWidget* context = nullptr);
  // status = error with the failure's text, then sendNotify.
  void updateStatusError(const std::exception_ptr& failure);
  // Shows the status in the status-bound views at once, leaving the own status as it is;
  // they rebuild even when it equals the one they show.
  void publish(const ZymControllerStatus& status);

 private:
  [[nodiscard]] QCoro::Task<> requestOnce(std::optional<ZymDataRequestParams> filter);
  [[nodiscard]] QCoro::Task<ZymRecordList> resolveStoredIds(QStringList ids, bool favorites);
  [[nodiscard]] QCoro::Task<> loadFavoritesQuietly();
  [[nodiscard]] QCoro::Task<> reloadForMaster();
  [[nodiscard]] QCoro::Task<> runPostQueue(BatchHandler onFailure, BatchHandler onSuccess);
  [[nodiscard]] bool ownsSelection(int generation, const ZymDataItemPtr& item,
                                   const QString& id) const;
  void discardSelection(int generation);
  // Puts `replacement` in place of the listed record equal to `record`, if any.
  void replaceListed(const ZymDataItem& record, const ZymDataItemPtr& replacement);
  [[nodiscard]] QString typeName() const;

  ZymItemType dataType_;
  bool requestOnInit_;
  bool autoSelectFirstItem_ = false;
  reactive::Observable<ZymRecordList> items_;
  std::optional<QStringList> referenceList_;
  std::optional<QStringList> itemReferenceList_;
  reactive::Event<> selectedItemChanged_;
  reactive::Event<> itemsRequested_;
  reactive::Event<> notifyEvent_;
  QPointer<ZymBaseController> master_;
  reactive::Event<>::Id masterSelectionSubscription_ = 0;
  reactive::Event<>::Id masterRequestSubscription_ = 0;
  ZymDataControllerMode controllerMode_;
  ZymControllerStatus status_ = ZymControllerStatus::loading();
  reactive::Observable<ZymControllerStatus> published_{ZymControllerStatus::loading()};
  ZymRecordList postQueue_;
  ZymRecordList postingItems_;
  bool isPosting_ = false;
  bool autoRepeat_;
  int autoRepeatCount_;
  std::unique_ptr<ZymControllerFilter> filter_;
  ZymOnRetry onRetry_;
  reactive::Observable<ZymDataItemPtr> selectedItem_;
  ZymDataItemPtr backupItem_;
  bool requestPending_ = false;
  ZymSorting sorting_;
  ZymControllerRegime regime_ = ZymControllerRegime::view;
  std::optional<std::int64_t> totalCount_;
  std::optional<int> top_;
  ItemHandler onSelected_;
  std::shared_ptr<ZymFavoritesStore> favoritesStore_;
  bool showPostErrors_ = true;
  // A deque: keys handed out keep their address.
  std::deque<ZymUpdateKey> updateKeys_;
  QString requestId_;
  int refreshCounter_ = 0;
  int selectionGeneration_ = 0;
  ZymDataItemPtr selectionTarget_;
  QString selectionTargetId_;
  QHash<QString, int> registeredUpdateKeys_;
  QHash<QString, int> postFailures_;
  bool favoritesLoaded_ = false;
  bool favoritesLoading_ = false;
  ZymRecordList favorites_;
  ZymRecordList recents_;
  routing::Scheduler scheduler_;
};

}  // namespace zym
