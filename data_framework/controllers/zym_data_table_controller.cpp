#include "data_framework/controllers/zym_data_table_controller.h"

#include "data_framework/records/guid.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_table.h"

#include <algorithm>

namespace zym {

ZymRecordList zymTableRowsPassing(ZymDataItem& owner, const QString& fieldName,
                                  const ZymDataRequestParams& params) {
  if (!owner.isTableLoaded(fieldName)) return {};
  ZymRecordList rows;
  for (const ZymDataItemPtr& row : ZymDataTableView(owner, fieldName).activeRows()) {
    if (params.compare().isValid(*row)) rows.push_back(row);
  }
  return rows;
}

ZymDataItemPtr zymNewTableRow(ZymDataItem& owner, const QString& fieldName,
                              ZymDataStorageType storageType) {
  const ZymDataTableView table(owner, fieldName);
  ZymDataItemPtr row = ZymDataClient::client().getNewObject(table.rowType());
  row->setId(Guid::newGuid());
  row->setState(ZymDataItemState::create);
  row->setStorageType(storageType);
  if (row->findField(QStringLiteral("ownerId")) != nullptr) row->setOwnerId(owner.id());
  return row;
}

void zymPutTableRow(ZymDataItem& owner, const QString& fieldName, const ZymDataItemPtr& row,
                    const ZymDataItemPtr& replaced) {
  ZymDataTableView table(owner, fieldName);
  const ZymRecordListPtr all = table.allRows();
  int position = all ? static_cast<int>(all->size()) : 0;
  if (replaced && all) {
    // Positions count every stored row: rows marked deleted stay in the list, so an index
    // among the visible rows would land the row in the wrong place.
    const auto found =
        std::find_if(all->begin(), all->end(), [&replaced](const ZymDataItemPtr& stored) {
          return stored == replaced ||
                 (stored->equal(*replaced) && stored->docState() != ZymDataItemDocState::deleted);
        });
    if (found != all->end()) {
      position = static_cast<int>(found - all->begin());
      table.removeRow(*found);
    }
  }
  const ZymRecordList active = table.activeRows();
  const bool present =
      std::any_of(active.begin(), active.end(),
                  [&row](const ZymDataItemPtr& stored) { return stored->equal(*row); });
  if (!present) table.insertRow(position, row);
}

void zymRemoveTableRows(ZymDataItem& owner, const QString& fieldName, const ZymRecordList& rows) {
  ZymDataTableView table(owner, fieldName);
  for (const ZymDataItemPtr& row : rows) {
    // The stored instance: a page's copy of a row is not the row the table part keeps.
    for (const ZymDataItemPtr& stored : table.activeRows()) {
      if (stored->equal(*row)) {
        table.removeRow(stored);
        break;
      }
    }
  }
}

}  // namespace zym
