#pragma once

#include "data_framework/controllers/zym_base_controller.h"
#include "data_framework/controllers/zym_controller_failures.h"
#include "data_framework/navigator/zym_navigator.h"
#include "data_framework/records/guid.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "platform/routing/navigator.h"

#include <QCoroTask>
#include <QString>

#include <concepts>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace zym {

// Named options of a data controller's constructor.
struct ZymDataControllerOptions final {
  bool requestOnInit = true;
  ZymBaseController* masterController = nullptr;
  bool autoRepeat = false;
  int autoRepeatCount = 10;
  std::optional<ZymDataControllerMode> controllerMode = std::nullopt;
};

// The list controller of one record type T: the base controller's list, selection and first
// record handed out typed, and never as none (a fresh empty record stands in, stored
// nowhere). Requests its list when it starts unless told otherwise.
template <std::derived_from<ZymDataItem> T>
class ZymDataController : public ZymBaseController {
 public:
  using Item = std::shared_ptr<T>;

  explicit ZymDataController(ZymDataControllerOptions options = {})
      : ZymBaseController({.requestOnInit = options.requestOnInit,
                           .masterController = options.masterController,
                           .autoRepeat = options.autoRepeat,
                           .autoRepeatCount = options.autoRepeatCount,
                           .controllerMode = options.controllerMode,
                           .dataType = ZymItemType::of<T>()}),
        controllerId_(Guid::newGuid()) {}

  // Tells this controller's live-update subscriptions apart from others'.
  [[nodiscard]] const QString& controllerId() const { return controllerId_; }

  // The list as records of T (controllers may filter it).
  [[nodiscard]] virtual std::vector<Item> typedItems() const {
    std::vector<Item> typed;
    typed.reserve(items().size());
    for (const ZymDataItemPtr& item : items()) {
      if (auto record = std::dynamic_pointer_cast<T>(item)) typed.push_back(std::move(record));
    }
    return typed;
  }

  // The selection, or a fresh empty record.
  [[nodiscard]] Item currentItem() const {
    if (auto selected = std::dynamic_pointer_cast<T>(selectedItem())) return selected;
    return newEmptyItem();
  }

  // The first record of the list, or a fresh empty record.
  [[nodiscard]] Item firstItem() const {
    if (!items().empty()) {
      if (auto first = std::dynamic_pointer_cast<T>(items().front())) return first;
    }
    return newEmptyItem();
  }

  // Creates a new record and selects a copy of it. Never fails: a failure leaves the error
  // status (with the server's message) and gives a fresh empty record.
  [[nodiscard]] virtual QCoro::Task<Item> createNewItemAsync() {
    const auto alive = keepAlive();
    setStatus(ZymControllerStatus::loading());
    sendNotify();
    try {
      const ZymDataItemPtr item = co_await doCreateNewItem();
      if (isClosed()) co_return newEmptyItem();
      setStatus(ZymControllerStatus::success());
      setSelectedItem(item->clone());
      setBackupItem(item);
      sendNotify();
      selectedItemChanged().broadcast();
      co_return currentItem();
    } catch (...) {
      if (!isClosed()) {
        setStatus(ZymControllerStatus::error(apiMessageOf(std::current_exception())));
        sendNotify();
      }
    }
    co_return newEmptyItem();
  }

  // Creates a new record, then opens its page.
  [[nodiscard]] virtual QCoro::Task<> itemNewPageOpen(QString pageName) {
    const auto alive = keepAlive();
    (void)co_await createNewItemAsync();
    if (isClosed()) co_return;
    [[maybe_unused]] auto pushing = ZymNavigator::instance().toPage(pageName);
  }

  // One read of T in the controller's storage; the list, selection and status stay as they are.
  [[nodiscard]] QCoro::Task<std::vector<Item>> selectItems(
      ZymDataRequestParams params, int autoRepeatCount = 3,
      std::shared_ptr<ZymCancelToken> cancelToken = nullptr,
      std::optional<QStringList> loadReference = std::nullopt) const {
    return ZymDataItem::select<T>(std::move(params),
                                  ZymSelectOptions{.autoRepeatCount = autoRepeatCount,
                                                   .cancelToken = std::move(cancelToken),
                                                   .loadReference = std::move(loadReference),
                                                   .storageType = storageType()});
  }

 protected:
  [[nodiscard]] static Item newEmptyItem() {
    return std::dynamic_pointer_cast<T>(ZymDataClient::client().getNewObject(ZymItemType::of<T>()));
  }

 private:
  QString controllerId_;
};

// A plain base controller made where a control needs some controller of a type: it waits
// for whoever shows it first to request its list.
class ZymDefaultController final : public ZymBaseController {
 public:
  explicit ZymDefaultController(ZymItemType dataType,
                                std::optional<ZymDataControllerMode> controllerMode = std::nullopt)
      : ZymBaseController(
            {.requestOnInit = false, .controllerMode = controllerMode, .dataType = dataType}) {
    setRequestPending(true);
  }
};

}  // namespace zym
