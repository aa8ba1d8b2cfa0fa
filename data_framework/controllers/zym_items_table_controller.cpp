#include "data_framework/controllers/zym_items_table_controller.h"

#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_field.h"
#include "platform/runtime/fire_and_forget.h"

#include <QLocale>
#include <QPointer>

namespace zym {
namespace {

// The interface language as a bare code ("ru", "en").
QString languageCode() { return QLocale().bcp47Name().section(QLatin1Char('-'), 0, 0); }

}  // namespace

ZymItemsTableController::ZymItemsTableController(QList<NewZymTableColumn> columns,
                                                 ZymBaseController& dataController,
                                                 ZymItemsTableOptions options)
    : columns_(std::move(columns)),
      dataController_(&dataController),
      options_(std::move(options)) {}

void ZymItemsTableController::init() {
  if (!dataController_) return;
  QObject::disconnect(listening_);
  // Every notification without keys publishes the status, also an unchanged one.
  listening_ = dataController_->publishedStatus().subscribe(
      this, [this](const ZymControllerStatus&) { notifyListeners(); });
  runtime::fireAndForget(refreshThenNotify());
}

QCoro::Task<> ZymItemsTableController::refreshThenNotify() {
  const QPointer<ZymItemsTableController> self(this);
  const auto alive = dataController_ ? dataController_->keepAlive() : nullptr;
  if (!alive) co_return;
  co_await dataController_->refreshData();
  if (self) notifyListeners();
}

void ZymItemsTableController::dispose() { QObject::disconnect(listening_); }

QList<NewZymCell> ZymItemsTableController::getHeader() {
  QList<NewZymCell> cells;
  const ZymDataItemPtr prototype =
      dataController_ ? ZymDataClient::client().getNewObject(dataController_->dataType()) : nullptr;
  for (int index = 0; index < columns_.size(); ++index) {
    const NewZymTableColumn& column = columns_[index];
    QString text;
    if (column.headerText) {
      text = *column.headerText;
    } else if (const ZymDataField* field =
                   prototype ? prototype->findField(column.fieldName) : nullptr) {
      text = field->presentation().isEmpty() ? field->name() : field->presentation();
    } else {
      text = QStringLiteral("null");
    }
    cells.append({this, index, -1, text, column.alignment, false});
  }
  updateSizes();
  return cells;
}

QList<NewZymTableRow> ZymItemsTableController::getRows() {
  QList<NewZymTableRow> rows;
  if (dataController_) {
    const QString language = languageCode();
    const ZymRecordList& items = dataController_->items();
    for (int rowIndex = 0; rowIndex < static_cast<int>(items.size()); ++rowIndex) {
      const ZymDataItem& item = *items[rowIndex];
      NewZymTableRow row;
      for (int index = 0; index < columns_.size(); ++index) {
        const ZymDataField* field = item.findField(columns_[index].fieldName);
        const QString text = field ? field->formattedValue(item, language) : QString();
        row.cells.append({this, index, rowIndex, text, columns_[index].alignment, false});
      }
      rows.append(std::move(row));
    }
  }
  rows_ = rows;
  updateSizes();
  return rows;
}

ZymDataItemPtr ZymItemsTableController::getCellData(int rowIndex) const {
  if (!dataController_) return nullptr;
  const ZymRecordList& items = dataController_->items();
  if (rowIndex >= 0 && rowIndex < static_cast<int>(items.size())) return items[rowIndex];
  // A row past the list (the table's empty input row) stands for a new record.
  ZymDataItemPtr item = ZymDataClient::client().getNewObject(dataController_->dataType());
  item->newRecordFill();
  item->setState(ZymDataItemState::create);
  item->setDocState(ZymDataItemDocState::created);
  item->setStorageType(dataController_->storageType());
  return item;
}

QCoro::Task<> ZymItemsTableController::loadingNewData() {
  const QPointer<ZymItemsTableController> self(this);
  notifyListeners();
  if (options_.loadNext) co_await options_.loadNext();
  if (self) notifyListeners();
}

void ZymItemsTableController::notifyListeners() {
  rows_ = getRows();
  header_ = getHeader();
  emit changed();
}

void ZymItemsTableController::updateSizes() {
  if (rowHeights_.size() != rows_.size() + 1)
    rowHeights_ = QList<int>(rows_.size() + 1, kRowHeight);
  if (columnWidths_.isEmpty()) {
    for (const NewZymTableColumn& column : columns_) columnWidths_.append(column.width);
  }
}

}  // namespace zym
