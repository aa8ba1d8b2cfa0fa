#include "data_framework/controllers/zym_base_controller.h"

#include "data_framework/controllers/zym_controller_failures.h"
#include "data_framework/records/zym_data_client.h"
#include "platform/runtime/fire_and_forget.h"

namespace zym {
namespace {

bool sameRecord(const ZymDataItemPtr& a, const ZymDataItemPtr& b) {
  if (!a || !b) return !a && !b;
  return a->equal(*b);
}

}  // namespace

ZymBaseController::ZymBaseController(ZymBaseControllerOptions options)
    : dataType_(options.dataType ? options.dataType : ZymItemType::of<ZymDataItem>()),
      requestOnInit_(options.requestOnInit),
      master_(options.masterController),
      controllerMode_(options.controllerMode.value_or(defaultDataControllerMode)),
      autoRepeat_(options.autoRepeat),
      autoRepeatCount_(options.autoRepeatCount),
      filter_(std::make_unique<ZymControllerFilter>(this)),
      scheduler_(routing::timerScheduler()) {
  // The handler may outlive the controller inside the server connection.
  onRetry_ = [self =
                  QPointer<ZymBaseController>(this)](std::exception_ptr failure) -> QCoro::Task<> {
    if (self) self->updateStatusError(failure);
    return []() -> QCoro::Task<> { co_return; }();
  };
}

ZymBaseController::~ZymBaseController() = default;

// ---- Life cycle ----------------------------------------------------------------------------

void ZymBaseController::onInit() {
  if (ZymBaseController* master = masterController()) {
    masterSelectionSubscription_ = master->selectedItemChanged().subscribe(this, [this] {
      if (masterController() && masterController()->selectedItem()) {
        runtime::fireAndForget(reloadForMaster());
      }
    });
    masterRequestSubscription_ = master->itemsRequested().subscribe(this, [this] { sendNotify(); });
  }
  filter_->setOpen(false);
  filter_->bind(this);
  if (!favoritesStore_) favoritesStore_ = ZymFavoritesStore::applicationStore();
  if (requestOnInit_) {
    runtime::fireAndForget(requestItems());
  } else {
    requestPending_ = true;
  }
}

void ZymBaseController::onClose() {
  if (ZymBaseController* master = masterController()) {
    master->selectedItemChanged().unsubscribe(masterSelectionSubscription_);
    master->itemsRequested().unsubscribe(masterRequestSubscription_);
  }
  filter_->cancelPendingRefresh();
  status_ = ZymControllerStatus::empty();
}

QCoro::Task<> ZymBaseController::reloadForMaster() {
  const auto alive = keepAlive();
  co_await refreshData();
}

// ---- Status and notification ----------------------------------------------------------------

ZymControllerStatus ZymBaseController::currentStatus() const {
  if (status_.isSuccess()) {
    if (const ZymBaseController* master = masterController()) {
      ZymControllerStatus masterStatus = master->currentStatus();
      if (!masterStatus.isSuccess()) return masterStatus;
    }
  }
  return status_;
}

void ZymBaseController::publish(const ZymControllerStatus& status) {
  // Views rebuild even when the status stays the same: the list behind it may have changed.
  if (!published_.set(status)) published_.refresh();
}

void ZymBaseController::sendNotify(const QList<ZymUpdateKey>& keys) {
  if (!keys.isEmpty()) {
    QStringList names;
    for (const ZymUpdateKey& key : keys) names.append(key.name());
    update(names);
  } else {
    QStringList names = registeredUpdateKeys_.keys();
    for (const ZymUpdateKey& key : updateKeys_) {
      if (!names.contains(key.name())) names.append(key.name());
    }
    if (!names.isEmpty()) update(names);
    publish(currentStatus());
  }
  notifyEvent_.broadcast();
}

void ZymBaseController::updateStatusError(const std::exception_ptr& failure) {
  status_ = ZymControllerStatus::error(statusTextOf(failure));
  sendNotify();
}

const ZymUpdateKey& ZymBaseController::getUpdateKey(const QString& name) {
  for (const ZymUpdateKey& key : updateKeys_) {
    if (key.name() == name) return key;
  }
  return updateKeys_.emplace_back(name);
}

void ZymBaseController::registerUpdateKey(const ZymUpdateKey& key) {
  registeredUpdateKeys_[key.name()] = registeredUpdateKeys_.value(key.name()) + 1;
}

void ZymBaseController::unregisterUpdateKey(const ZymUpdateKey& key) {
  const int count = registeredUpdateKeys_.value(key.name());
  if (count <= 0) return;
  if (count == 1) {
    registeredUpdateKeys_.remove(key.name());
  } else {
    registeredUpdateKeys_[key.name()] = count - 1;
  }
}

int ZymBaseController::updateKeyUseCount(const ZymUpdateKey& key) const {
  return registeredUpdateKeys_.value(key.name());
}

void ZymBaseController::addKeyedView(const QObject* view, const ZymUpdateKey& key,
                                     std::function<void()> rebuild) {
  registerUpdateKey(key);
  updates().add(view, {key.name()}, std::move(rebuild));
  connect(view, &QObject::destroyed, this,
          [this, name = key.name()] { unregisterUpdateKey(ZymUpdateKey(name)); });
}

// ---- Selection ---------------------------------------------------------------------------------

void ZymBaseController::setSelectedItem(ZymDataItemPtr item) {
  const bool changed = !sameRecord(selectedItem(), item);
  selectedItem_.set(std::move(item));
  if (changed) selectedItemChanged_.broadcast();
}

bool ZymBaseController::isModified() const {
  return backupItem_ && selectedItem() && !selectedItem()->isEqual(*backupItem_);
}

void ZymBaseController::saveBackup(const ZymDataItemPtr& item) {
  setSelectedItem(item->clone());
  backupItem_ = item;
}

// ---- Helpers
// -------------------------------------------------------------------------------------

QString ZymBaseController::typeName() const {
  return ZymDataClient::client().getNewObject(dataType_)->typeName();
}

}  // namespace zym
