// Creating, posting and deleting records of a base controller, and its background post queue.

#include "data_framework/controllers/zym_base_controller.h"
#include "data_framework/controllers/zym_controller_failures.h"
#include "data_framework/controllers/zym_controller_hooks.h"
#include "data_framework/controllers/zym_posted_items_merge.h"
#include "data_framework/navigator/zym_navigator.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_exception.h"
#include "data_framework/requests/zym_data_delete.h"
#include "data_framework/requests/zym_data_post.h"
#include "data_framework/requests/zym_data_request.h"
#include "data_framework/requests/zym_local_store_access.h"
#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "data_framework/transport/zym_unauthorized_dispatch.h"
#include "platform/routing/navigator.h"
#include "platform/runtime/fire_and_forget.h"

#include <algorithm>

namespace zym {
namespace {

bool containsRecord(const ZymRecordList& list, const ZymDataItem& item) {
  return std::any_of(list.begin(), list.end(),
                     [&item](const ZymDataItemPtr& other) { return other && other->equal(item); });
}

int indexOfRecord(const ZymRecordList& list, const ZymDataItem& item) {
  const auto found = std::find_if(list.begin(), list.end(), [&item](const ZymDataItemPtr& other) {
    return other && other->equal(item);
  });
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void showPostFailure(const std::exception_ptr& failure) {
  const auto& show = ZymControllerHooks::current().showException;
  if (!show) return;
  try {
    std::rethrow_exception(failure);
  } catch (const ZymApiException& error) {
    // A 401 has already gone to the expired sign-in handler.
    if (!ZymUnauthorizedDispatch::isRouted(error)) show(error);
  } catch (...) {
  }
}

}  // namespace

// ---- Creation ----------------------------------------------------------------------------------

QCoro::Task<> ZymBaseController::createAndSetSelectedItem() {
  const auto alive = keepAlive();
  const ZymControllerStatus previous = currentStatus();
  status_ = ZymControllerStatus::loading();
  sendNotify();
  itemsRequested_.broadcast();
  try {
    const ZymDataItemPtr item = co_await doCreateNewItem();
    if (isClosed()) co_return;
    setSelectedItem(item->clone());
    backupItem_ = item;
    co_await afterRefreshItem(selectedItem());
    if (isClosed()) co_return;
    status_ = ZymControllerStatus::success();
    sendNotify();
    selectedItemChanged_.broadcast();
  } catch (const ZymOperationCancelled&) {
    if (!isClosed()) {
      status_ = previous;
      sendNotify();
    }
    throw;
  } catch (const std::exception&) {
    const std::exception_ptr failure = std::current_exception();
    if (isProgrammingFault(failure)) throw;
    if (!isClosed()) updateStatusError(failure);
  }
}

QCoro::Task<ZymDataItemPtr> ZymBaseController::doCreateNewItem() {
  ZymDataItemPtr item = ZymDataClient::client().getNewObject(dataType_);
  if (item->createOnServer()) {
    // The server prepares the record (numbering, defaults it alone knows).
    ZymDataRequest request(dataType_);
    ZymRequestItemOptions options{.function = item->apiRequestItems() + QStringLiteral("/Create")};
    item = co_await request.requestItem(std::move(options));
  } else {
    item->newRecordFill();
  }
  item->setState(ZymDataItemState::create);
  item->setDocState(ZymDataItemDocState::created);
  item->setStorageType(storageType());
  co_return item;
}

// ---- Posting the edited record -----------------------------------------------------------------

QCoro::Task<bool> ZymBaseController::itemPagePost(ZymItemPagePostOptions options) {
  const auto alive = keepAlive();
  // A page without a record is a fault of its caller, not a refused post.
  if (!selectedItem()) throw ZymDataException(QStringLiteral("itemPagePost: nothing is selected"));
  if (options.useValidation) {
    const ZymValidateResult validation = selectedItem()->validateFieldValues();
    if (!validation.isValid()) {
      const ZymApiException failure(ZymApiError{.code = zym_api_code::validationFailed,
                                                .message = validation.errorMessageWithFields()});
      const auto& show = ZymControllerHooks::current().showException;
      if (options.enableShowException && show) show(failure);
      sendNotify();
      co_return false;
    }
  }
  status_ = ZymControllerStatus::loading();
  sendNotify();

  const ZymDataItemPtr posted = selectedItem();
  std::exception_ptr failure;
  try {
    co_await postSelectedItem();
    if (isClosed()) co_return true;
    // The saved copy takes the place of its unedited record; a new one goes to the end.
    ZymRecordList list = items();
    int position = static_cast<int>(list.size());
    if (backupItem_ && backupItem_->equal(*posted)) {
      const int index = indexOfRecord(list, *backupItem_);
      if (index >= 0) {
        position = index;
        list.erase(list.begin() + index);
      }
    }
    backupItem_ = nullptr;
    if (!containsRecord(list, *posted)) {
      list.insert(list.begin() + position, posted);
      items_.set(std::move(list));
      sortDataItemList();
    } else {
      items_.set(std::move(list));
    }
    if (options.goBack) {
      closeItemPage();
    } else {
      saveBackup(posted);
    }
    if (ZymBaseController* master = masterController()) master->sendNotify();
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  if (isClosed()) {
    if (failure) std::rethrow_exception(failure);
    co_return true;
  }
  status_ = ZymControllerStatus::success();
  sendNotify();
  selectedItemChanged_.broadcast();
  if (failure) {
    if (showPostErrors_ && options.enableShowException) showPostFailure(failure);
    std::rethrow_exception(failure);
  }
  co_return true;
}

QCoro::Task<> ZymBaseController::postSelectedItem() {
  const ZymDataItemPtr item = selectedItem();
  if (!item) throw ZymDataException(QStringLiteral("postSelectedItem: nothing is selected"));
  item->setStorageType(storageType());
  co_await item->post();
}

// ---- Posting in the background ----------------------------------------------------------------

QCoro::Task<> ZymBaseController::postItems(ZymRecordList items) {
  const auto alive = keepAlive();
  if (storageType() == ZymDataStorageType::local) {
    auto writing = ZymLocalStoreAccess::current().postItems(std::move(items));
    co_await std::move(writing);
    co_return;
  }
  ZymDataPost post(dataType_);
  post.setItemsToPost(items);
  const ZymRecordList returned =
      co_await post.postItems(ZymDataRequest::addAllReferences(dataType_));
  if (isClosed()) co_return;
  ZymRecordList list = this->items();
  const bool added = !applyPostedItems(list, items, returned).empty();
  items_.set(std::move(list));
  if (added) sortDataItemList();
}

void ZymBaseController::postItemQueue(ZymDataItemPtr item, BatchHandler onFailure,
                                      BatchHandler onSuccess) {
  if (containsRecord(postQueue_, *item)) return;
  postQueue_.push_back(std::move(item));
  if (!isPosting_) runtime::fireAndForget(runPostQueue(std::move(onFailure), std::move(onSuccess)));
}

QCoro::Task<> ZymBaseController::runPostQueue(BatchHandler onFailure, BatchHandler onSuccess) {
  const auto alive = keepAlive();
  if (isPosting_ || isClosed()) co_return;
  if (postQueue_.empty() && postingItems_.empty()) {
    isPosting_ = false;
    co_return;
  }
  isPosting_ = true;
  postingItems_.insert(postingItems_.end(), postQueue_.begin(), postQueue_.end());
  postQueue_.clear();
  const ZymRecordList batch = postingItems_;
  bool failed = false;
  try {
    co_await postItems(batch);
  } catch (const std::exception&) {
    if (isProgrammingFault(std::current_exception())) {
      isPosting_ = false;
      throw;
    }
    failed = true;
  }
  if (isClosed()) co_return;

  if (!failed) {
    if (onSuccess) onSuccess(batch);
    postingItems_.clear();
    isPosting_ = false;
    co_await runPostQueue(std::move(onFailure), std::move(onSuccess));
    co_return;
  }

  isPosting_ = false;
  if (onFailure) onFailure(batch);
  for (const ZymDataItemPtr& item : batch) {
    const QString key = item->id();
    const auto count = postFailures_.constFind(key);
    if (count == postFailures_.cend()) {
      // Every record gets at least a second attempt.
      postFailures_.insert(key, 1);
    } else {
      const int failures = *count + 1;
      if (failures >= autoRepeatCount_) {
        postFailures_.remove(key);
        continue;
      }
      postFailures_.insert(key, failures);
    }
    if (!containsRecord(postQueue_, *item)) postQueue_.push_back(item);
  }
  postingItems_.clear();
  if (!postQueue_.empty()) {
    scheduler_(std::chrono::seconds(1), this, [this, onFailure, onSuccess] {
      runtime::fireAndForget(runPostQueue(onFailure, onSuccess));
    });
  }
}

// ---- Deleting
// ------------------------------------------------------------------------------------

QCoro::Task<> ZymBaseController::deleteItem(bool goBack) {
  const auto alive = keepAlive();
  if (!selectedItem()) throw ZymDataException(QStringLiteral("deleteItem: nothing is selected"));
  ZymRecordList selected{selectedItem()};
  co_await deleteItems(std::move(selected));
  if (isClosed()) co_return;
  if (goBack) ZymNavigator::instance().back();
}

QCoro::Task<> ZymBaseController::deleteItems(ZymRecordList items) {
  const auto alive = keepAlive();
  if (storageType() == ZymDataStorageType::server) {
    if (items.empty()) co_return;
    ZymDataDelete deletion(ZymItemType::ofInstance(*items.front()), items);
    co_await deletion.deleteItems();
  } else if (!items.empty()) {
    auto deleting = ZymLocalStoreAccess::current().deleteItems(items);
    co_await std::move(deleting);
  }
  if (isClosed()) co_return;
  ZymRecordList list = this->items();
  for (const ZymDataItemPtr& item : items) {
    const int index = indexOfRecord(list, *item);
    if (index >= 0) list.erase(list.begin() + index);
  }
  items_.set(std::move(list));
  sendNotify();
}

QCoro::Task<> ZymBaseController::itemsRemove(ZymRecordList items) {
  co_await deleteItems(std::move(items));
}

}  // namespace zym
