// The selected record of a base controller: refreshing it, and opening and leaving its page.

#include "data_framework/controllers/zym_base_controller.h"
#include "data_framework/controllers/zym_controller_failures.h"
#include "data_framework/controllers/zym_controller_hooks.h"
#include "data_framework/navigator/zym_navigator.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/requests/zym_data_request.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "platform/routing/navigator.h"
#include "platform/runtime/fire_and_forget.h"

#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace zym {
namespace {

const QString kItemGone = QStringLiteral("Ошибка ZBC-509. Данный объект более недоступен");

// The selected record is no longer on the server.
class ZymItemGone final : public std::runtime_error {
 public:
  ZymItemGone() : std::runtime_error((QStringLiteral("Exception: ") + kItemGone).toStdString()) {}
};

ZymRecordList::iterator findRecord(ZymRecordList& list, const ZymDataItem& item) {
  return std::find_if(list.begin(), list.end(),
                      [&item](const ZymDataItemPtr& other) { return other && other->equal(item); });
}

void takeRefreshed(ZymDataItem& target, const ZymDataItem& refreshed) {
  if (&target == &refreshed) return;
  target.copyFieldValues(refreshed);
  target.setState(refreshed.state());
  target.setDocState(refreshed.docState());
}

[[nodiscard]] QCoro::Task<> discardResult(QCoro::Task<bool> task) {
  (void)co_await std::move(task);
}

}  // namespace

QCoro::Task<ZymDataItemPtr> ZymBaseController::refreshItem(
    ZymDataItemPtr item, std::optional<QStringList> referenceList) {
  const auto alive = keepAlive();
  if (item->isEmpty() || item->state() == ZymDataItemState::create) co_return item;
  const std::optional<QStringList> references = referenceList ? referenceList : itemReferenceList_;
  ZymCompare byId;
  byId.add(item->primaryKeyField(), item->id(), ZymComparisonOperator::Equal);
  ZymDataRequestParams params(
      {.referenceList = references, .showDeletedObjects = true, .compare = byId});
  ZymDataRequest request(dataType_, storageType());
  ZymRequestItemOptions options{.autoRepeat = autoRepeat_,
                                .autoRepeatCount = autoRepeatCount_,
                                .filter = std::move(params),
                                .loadReference = references,
                                .retryIf = retryPredicate()};
  ZymDataItemPtr result = co_await request.requestItem(std::move(options));
  if (isClosed()) co_return result;
  replaceListed(*result, result);
  co_return result;
}

bool ZymBaseController::ownsSelection(int generation, const ZymDataItemPtr& item,
                                      const QString& id) const {
  return selectionGeneration_ == generation && selectedItem() &&
         (selectedItem() == item || selectedItem() == selectionTarget_) &&
         selectedItem()->id() == id;
}

void ZymBaseController::replaceListed(const ZymDataItem& record,
                                      const ZymDataItemPtr& replacement) {
  ZymRecordList list = items();
  const auto found = findRecord(list, record);
  if (found == list.end()) return;
  *found = replacement;
  items_.set(std::move(list));
}

void ZymBaseController::discardSelection(int generation) {
  // A superseded refresh finishes the loading it began only while no newer one runs.
  if (selectionGeneration_ != generation) return;
  status_ = ZymControllerStatus::success();
  sendNotify();
}

QCoro::Task<> ZymBaseController::setAndRefreshSelectedItem(
    ZymDataItemPtr item, std::optional<QStringList> referenceList) {
  const auto alive = keepAlive();
  const ZymControllerStatus previous = currentStatus();
  const QString id = item->id();
  if (selectionTarget_ != item || selectionTargetId_ != id) {
    selectionTarget_ = item;
    selectionTargetId_ = id;
    ++selectionGeneration_;
  }
  const int generation = selectionGeneration_;
  setSelectedItem(item);
  if (!ownsSelection(generation, item, id)) {
    discardSelection(generation);
    co_return;
  }
  status_ = ZymControllerStatus::loading();
  publish(status_);
  itemsRequested_.broadcast();

  try {
    const ZymDataItemPtr refreshed = co_await refreshItem(item, std::move(referenceList));
    if (isClosed()) co_return;
    if (!ownsSelection(generation, item, id)) {
      discardSelection(generation);
      co_return;
    }
    // The server no longer has the record: the list and the selection keep what they hold.
    if (refreshed->isEmpty()) {
      status_ = ZymControllerStatus::error(kItemGone);
      sendNotify();
      throw ZymItemGone();
    }
    replaceListed(*item, refreshed);
    if (!selectedItem()) {
      setSelectedItem(refreshed);
    } else {
      takeRefreshed(*selectedItem(), *refreshed);
    }
    backupItem_ = refreshed;
    co_await afterRefreshItem(selectedItem());
    if (isClosed()) co_return;
    if (!ownsSelection(generation, item, id)) {
      discardSelection(generation);
      co_return;
    }
    status_ = ZymControllerStatus::success();
    sendNotify();
    selectedItemChanged_.broadcast();
  } catch (const ZymOperationCancelled&) {
    if (!isClosed() && ownsSelection(generation, item, id)) {
      status_ = previous;
      sendNotify();
    }
    throw;
  } catch (const std::exception&) {
    const std::exception_ptr failure = std::current_exception();
    const bool owned = !isClosed() && ownsSelection(generation, item, id);
    if (isProgrammingFault(failure)) {
      if (!owned && !isClosed()) discardSelection(generation);
      throw;
    }
    if (owned) {
      updateStatusError(failure);
    } else if (!isClosed()) {
      discardSelection(generation);
    }
  }
}

QCoro::Task<ZymDataItemPtr> ZymBaseController::refreshCurrentItem(
    std::optional<QStringList> referenceList) {
  const auto alive = keepAlive();
  if (!selectedItem()) co_return ZymDataClient::client().getNewObject(dataType_);
  const ZymDataItemPtr item = selectedItem();
  const QString id = item->id();
  const ZymControllerStatus previous = currentStatus();
  if (selectionTarget_ != item || selectionTargetId_ != id) {
    selectionTarget_ = item;
    selectionTargetId_ = id;
    ++selectionGeneration_;
  }
  const int generation = selectionGeneration_;
  status_ = ZymControllerStatus::loading();
  sendNotify();
  try {
    ZymDataItemPtr refreshed = co_await refreshItem(item, std::move(referenceList));
    if (isClosed()) co_return refreshed;
    if (refreshed->isEmpty() && ownsSelection(generation, item, id)) {
      // Gone from the server: the selection keeps its values rather than turning blank.
      status_ = ZymControllerStatus::error(kItemGone);
      sendNotify();
      co_return refreshed;
    }
    if (ownsSelection(generation, item, id)) {
      setSelectedItem(refreshed);
      if (selectionGeneration_ == generation && selectedItem() && selectedItem()->id() == id) {
        selectionTarget_ = selectedItem();
        status_ = ZymControllerStatus::success();
        sendNotify();
        co_return ZymDataItemPtr(selectedItem());  // a copy: co_return moves what it names
      }
    }
    discardSelection(generation);
    co_return refreshed;
  } catch (const std::exception&) {
    const std::exception_ptr failure = std::current_exception();
    if (!isClosed()) {
      if (!ownsSelection(generation, item, id)) {
        discardSelection(generation);
      } else if (isProgrammingFault(failure)) {
        // Passes on as it is.
      } else {
        // The read failed for the selection it still owns: it must not stay loading.
        try {
          std::rethrow_exception(failure);
        } catch (const ZymOperationCancelled&) {
          status_ = previous;
          sendNotify();
        } catch (...) {
          updateStatusError(failure);
        }
      }
    }
    throw;
  }
}

// ---- Item pages -----------------------------------------------------------------------------

void ZymBaseController::itemPageOpen(ZymDataItemPtr item, const QString& pageName,
                                     ZymItemPageOpenOptions options) {
  if (options.needRefreshSelectedItem) {
    // The page edits a copy here too, so that leaving it without saving drops the edits.
    runtime::fireAndForget(
        setAndRefreshSelectedItem(item->clone(), std::move(options.referenceList)));
  } else {
    setSelectedItem(item->clone());
    backupItem_ = item;
    sendNotify();
  }
  const std::optional<QString> id =
      selectedItem() ? std::optional<QString>(selectedItem()->id()) : std::nullopt;
  // The page's task completes when it closes; nobody waits for it here.
  if (options.offPage) {
    [[maybe_unused]] auto going = ZymNavigator::go(pageName, id);
  } else {
    [[maybe_unused]] auto pushing = ZymNavigator::push(pageName, id);
  }
}

void ZymBaseController::newItemPageOpen(const QString& pageName) {
  runtime::fireAndForget(createAndSetSelectedItem());
  [[maybe_unused]] auto pushing = ZymNavigator::instance().toPage(pageName);
}

QCoro::Task<> ZymBaseController::itemPageCancel(QPointer<QWidget> context,
                                                std::function<void()> onBack) {
  const auto alive = keepAlive();
  if (isModified()) {
    const auto& ask = ZymControllerHooks::current().saveOrCancelDialog;
    if (!ask) co_return;
    const std::optional<bool> answer = co_await ask(context);
    if (isClosed() || !answer) co_return;
    if (*answer) {
      runtime::fireAndForget(discardResult(itemPagePost({.goBack = true})));
      co_return;
    }
  }
  if (backupItem_) {
    setSelectedItem(backupItem_);
    backupItem_ = nullptr;
  }
  closeItemPage(context);
  if (onBack) onBack();
}

void ZymBaseController::closeItemPage(QWidget* context) {
  routing::Navigator* navigator = nullptr;
  for (QWidget* widget = context; widget != nullptr && navigator == nullptr;
       widget = widget->parentWidget()) {
    navigator = qobject_cast<routing::Navigator*>(widget);
  }
  if (navigator == nullptr) navigator = ZymNavigator::instance().navigator();
  if (navigator != nullptr) navigator->pop();
}

}  // namespace zym
