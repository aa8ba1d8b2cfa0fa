#pragma once

#include "data_framework/controllers/zym_base_controller.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariant>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>

namespace zym {

// A column of a grid table: the field it shows, its own header text (none: the field's
// label), its width and alignment.
struct NewZymTableColumn final {
  QString fieldName;
  std::optional<QString> headerText = std::nullopt;
  int width = 120;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// One cell of a grid table; the header's cells have row index -1.
struct NewZymCell final {
  const QObject* table = nullptr;
  int columnIndex = 0;
  int rowIndex = -1;
  QString text;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool editable = false;
};

struct NewZymTableRow final {
  QList<NewZymCell> cells;
};

struct ZymItemsTableOptions final {
  std::function<void(int rowIndex)> onRowTap = {};
  QVariant style = {};
  // Appends the next page to the data controller's list (an endless list's loadNext); none:
  // the list has no further pages.
  std::function<QCoro::Task<>()> loadNext = {};
};

// Feeds a grid table with the records of a data controller: header cells from the column
// descriptors, one row of cells per record, and the record behind a row. It rebuilds its
// rows and header whenever the data controller publishes a change.
class ZymItemsTableController : public QObject {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 40;

  ZymItemsTableController(QList<NewZymTableColumn> columns, ZymBaseController& dataController,
                          ZymItemsTableOptions options = {});

  [[nodiscard]] const QList<NewZymTableColumn>& columns() const { return columns_; }
  [[nodiscard]] ZymBaseController& dataController() const { return *dataController_; }
  [[nodiscard]] const ZymItemsTableOptions& options() const { return options_; }
  [[nodiscard]] const QList<NewZymCell>& header() const { return header_; }
  [[nodiscard]] const QList<NewZymTableRow>& rows() const { return rows_; }
  // One height per row plus one for the header.
  [[nodiscard]] const QList<int>& rowHeights() const { return rowHeights_; }
  [[nodiscard]] const QList<int>& columnWidths() const { return columnWidths_; }

  // Listens to the data controller and refreshes its list; the rows follow when it is read.
  void init();
  void dispose();
  [[nodiscard]] QList<NewZymCell> getHeader();
  [[nodiscard]] QList<NewZymTableRow> getRows();
  // The record of a row; past the end a new record filled with defaults.
  [[nodiscard]] ZymDataItemPtr getCellData(int rowIndex) const;
  [[nodiscard]] QCoro::Task<> loadingNewData();
  // Rebuilds rows and header, then tells the views (changed).
  void notifyListeners();

 signals:
  void changed();

 private:
  [[nodiscard]] QCoro::Task<> refreshThenNotify();
  void updateSizes();

  QList<NewZymTableColumn> columns_;
  QPointer<ZymBaseController> dataController_;
  ZymItemsTableOptions options_;
  QList<NewZymCell> header_;
  QList<NewZymTableRow> rows_;
  QList<int> rowHeights_;
  QList<int> columnWidths_;
  QMetaObject::Connection listening_;
};

// The typed form: the record behind a row as T.
template <std::derived_from<ZymDataItem> T>
class ZymDataItemsTableController final : public ZymItemsTableController {
 public:
  using ZymItemsTableController::ZymItemsTableController;

  [[nodiscard]] std::shared_ptr<T> itemAt(int rowIndex) const {
    return std::dynamic_pointer_cast<T>(getCellData(rowIndex));
  }
};

}  // namespace zym
