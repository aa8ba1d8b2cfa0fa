#pragma once

#include "data_framework/controllers/zym_controller_hooks.h"
#include "data_framework/controllers/zym_data_controller.h"
#include "data_framework/navigator/zym_navigator.h"
#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_validate_result.h"
#include "data_framework/transport/zym_api_error.h"
#include "data_framework/transport/zym_api_exception.h"
#include "platform/runtime/fire_and_forget.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <concepts>
#include <optional>

namespace zym {

// Rows of the table part `fieldName` of the owner that pass the parameters' conditions, in
// row order, deleted rows left out; empty while the owner has not loaded that table part.
[[nodiscard]] ZymRecordList zymTableRowsPassing(ZymDataItem& owner, const QString& fieldName,
                                                const ZymDataRequestParams& params);
// A new empty row of the table part's row type: a new id, state create, the storage type
// given and the owner's id as ownerId (when the row type has that field). Stored nowhere.
[[nodiscard]] ZymDataItemPtr zymNewTableRow(ZymDataItem& owner, const QString& fieldName,
                                            ZymDataStorageType storageType);
// Puts the edited row into the owner's table part in place of its unedited row (removed as
// the table part removes rows: a saved row stays, marked deleted), or at the end when it
// replaces none. `replaced` may be none.
void zymPutTableRow(ZymDataItem& owner, const QString& fieldName, const ZymDataItemPtr& row,
                    const ZymDataItemPtr& replaced);

// Removes the stored rows equal to the given ones as the table part removes rows: saved rows
// stay, marked deleted, so that posting the owner deletes them on the server.
void zymRemoveTableRows(ZymDataItem& owner, const QString& fieldName, const ZymRecordList& rows);

// Edits the rows of one table part of the record that the master controller has selected.
// Its list is made locally from those rows; a saved row goes into the master record and
// reaches the server only when the master record is posted. While the master has nothing
// selected the list stays as it was.
template <std::derived_from<ZymDataItem> T>
class ZymDataTableController : public ZymDataController<T> {
 public:
  using Item = typename ZymDataController<T>::Item;

  ZymDataTableController(ZymBaseController* masterController, QString tableFieldName)
      : ZymDataController<T>({.requestOnInit = false,
                              .masterController = masterController,
                              .autoRepeat = false,
                              .autoRepeatCount = 10}),
        tableFieldName_(std::move(tableFieldName)) {}

  [[nodiscard]] const QString& tableFieldName() const { return tableFieldName_; }

  // The master's selected record, or none.
  [[nodiscard]] ZymDataItemPtr ownerRecord() const {
    const ZymBaseController* master = this->masterController();
    return master ? master->selectedItem() : nullptr;
  }

  // Rebuilds the list from the owner's rows. No request goes to the server.
  [[nodiscard]] QCoro::Task<> requestItems(std::optional<ZymDataRequestParams> filter = {},
                                           QList<ZymUpdateKey> keys = {}) override {
    const auto alive = this->keepAlive();
    this->setRequestPending(false);
    if (!ownerRecord()) co_return;
    co_await filterData(std::move(filter));
    if (this->isClosed()) co_return;
    this->sortDataItemList();
    this->setStatus(ZymControllerStatus::success());
    this->sendNotify(keys);
  }

  // Every row passes unless a subclass narrows it.
  [[nodiscard]] ZymDataRequestParams getRequestFilter() override { return ZymDataRequestParams(); }

  [[nodiscard]] virtual QCoro::Task<> filterData(std::optional<ZymDataRequestParams> filter) {
    const ZymDataItemPtr owner = ownerRecord();
    if (!owner) co_return;
    const ZymDataRequestParams params = filter ? std::move(*filter) : getRequestFilter();
    this->setItems(zymTableRowsPassing(*owner, tableFieldName_, params));
  }

  [[nodiscard]] QCoro::Task<ZymDataItemPtr> doCreateNewItem() override {
    const ZymDataItemPtr owner = ownerRecord();
    if (!owner) throw ZymDataException(QStringLiteral("table rows need a selected master record"));
    co_return zymNewTableRow(*owner, tableFieldName_, this->storageType());
  }

  // Selects a new row; the status and the backup stay as they are.
  [[nodiscard]] QCoro::Task<Item> createNewItemAsync() override {
    const auto alive = this->keepAlive();
    ZymDataItemPtr row = co_await doCreateNewItem();
    if (this->isClosed()) co_return this->newEmptyItem();
    this->setSelectedItem(std::move(row));
    co_return this->currentItem();
  }

  // Opens the row's page on a copy (on the row itself while an edit's backup is still held).
  void itemPageOpen(ZymDataItemPtr item, const QString& pageName,
                    ZymItemPageOpenOptions = {}) override {
    if (!this->backupItem()) {
      this->setSelectedItem(item->clone());
      this->setBackupItem(item);
    } else {
      this->setSelectedItem(item);
    }
    this->selectedItem()->setState(ZymDataItemState::fill);
    [[maybe_unused]] auto opening = ZymNavigator::instance().toPage(pageName);
  }

  // Validates the selected row and puts it into the owner's table part; nothing is sent to
  // the server. False when the row is invalid (the failure goes to showException).
  [[nodiscard]] QCoro::Task<bool> itemPagePost(ZymItemPagePostOptions = {}) override {
    const auto alive = this->keepAlive();
    const ZymDataItemPtr row = this->selectedItem();
    const ZymDataItemPtr owner = ownerRecord();
    if (!row || !owner) co_return false;
    const ZymValidateResult validation = row->validateFieldValues();
    if (!validation.isValid()) {
      const ZymApiException failure(ZymApiError{.code = zym_api_code::validationFailed,
                                                .message = validation.errorMessageWithFields()});
      if (const auto& show = ZymControllerHooks::current().showException) show(failure);
      this->sendNotify();
      co_return false;
    }
    const ZymDataItemPtr replaced = this->backupItem();
    zymPutTableRow(*owner, tableFieldName_, row, replaced);
    this->setBackupItem(nullptr);
    row->setState(ZymDataItemState::fill);
    this->closeItemPage();
    if (ZymBaseController* master = this->masterController()) master->sendNotify();
    runtime::fireAndForget(requestItems());
    co_return true;
  }

  // Rows are removed from the owner's table part, not deleted on the server: the owner's
  // next post carries their removal.
  [[nodiscard]] QCoro::Task<> deleteItems(ZymRecordList items) override {
    const auto alive = this->keepAlive();
    const ZymDataItemPtr owner = ownerRecord();
    if (!owner) co_return;
    zymRemoveTableRows(*owner, tableFieldName_, items);
    if (ZymBaseController* master = this->masterController()) master->sendNotify();
    co_await requestItems();
  }

 private:
  QString tableFieldName_;
};

}  // namespace zym
