#include "data_framework/records/zym_data_table.h"

#include "data_framework/records/guid.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_exception.h"

#include <stdexcept>

namespace zym {

namespace {

const QString kOwnerId = QStringLiteral("ownerId");

}  // namespace

ZymDataTableView::ZymDataTableView(ZymDataItem& owner, QString fieldName)
    : owner_(owner), fieldName_(std::move(fieldName)) {
  const ZymDataField& field = owner_.getField(fieldName_);
  if (field.kind() != ZymFieldKind::referenceList) {
    throw ZymDataException(
        QStringLiteral("%1.%2 is not a table part").arg(owner_.typeName(), fieldName_));
  }
  rowType_ = static_cast<const ZymDataReferenceListField&>(field).referentType();
}

ZymRecordListPtr ZymDataTableView::allRows() const {
  return owner_.getFieldValue(fieldName_).recordList();
}

ZymRecordList ZymDataTableView::activeRows() const {
  ZymRecordList out;
  if (const ZymRecordListPtr all = allRows()) {
    for (const ZymDataItemPtr& row : *all) {
      if (row && row->docState() != ZymDataItemDocState::deleted) out.push_back(row);
    }
  }
  return out;
}

int ZymDataTableView::length() const { return static_cast<int>(activeRows().size()); }

bool ZymDataTableView::isEmpty() const {
  const ZymRecordListPtr all = allRows();
  return !all || all->empty();
}

ZymRecordListPtr ZymDataTableView::storedList() const {
  ZymRecordListPtr list = owner_.getFieldValue(fieldName_, true).recordList();
  return list ? list : std::make_shared<ZymRecordList>();
}

void ZymDataTableView::prepareRow(const ZymDataItemPtr& row) const {
  if (row->isEmpty()) row->setFieldValue(row->primaryKeyField(), Guid::newGuid());
  if (row->findField(kOwnerId) != nullptr) row->setOwnerId(owner_.id());
}

void ZymDataTableView::writeBack(ZymRecordListPtr list) const {
  owner_.setFieldValue(fieldName_, ZymValue(std::move(list)));
}

void ZymDataTableView::addRow(const ZymDataItemPtr& row) {
  ZymRecordListPtr list = storedList();
  prepareRow(row);
  list->push_back(row);
  writeBack(std::move(list));
}

void ZymDataTableView::insertRow(int index, const ZymDataItemPtr& row) {
  ZymRecordListPtr list = storedList();
  if (index < 0 || index > static_cast<int>(list->size())) {
    throw std::out_of_range(QStringLiteral("insertRow: index %1 outside 0..%2")
                                .arg(index)
                                .arg(list->size())
                                .toStdString());
  }
  prepareRow(row);
  list->insert(list->begin() + index, row);
  writeBack(std::move(list));
}

bool ZymDataTableView::removeRow(const ZymDataItemPtr& row) {
  if (!ZymDataClient::client().getParamList(rowType_).remoteProvider) {
    throw ZymDataException(QStringLiteral("RemoteProvider not set"));
  }
  if (row->docState() == ZymDataItemDocState::saved) {
    row->setDocState(ZymDataItemDocState::deleted);
    return true;
  }
  ZymRecordListPtr list = owner_.getFieldValue(fieldName_, true).recordList();
  if (!list) return false;
  for (auto it = list->begin(); it != list->end(); ++it) {
    if (*it && (*it)->equal(*row)) {
      list->erase(it);
      return true;
    }
  }
  return false;
}

void ZymDataTableView::clear() {
  ZymRecordListPtr list = owner_.getFieldValue(fieldName_, true).recordList();
  if (!list) return;
  // Saved rows stay, marked deleted, so that the owner's next post deletes them on the
  // server; rows the server never saw simply go.
  ZymRecordList kept;
  for (const ZymDataItemPtr& row : *list) {
    if (!row) continue;
    if (row->docState() == ZymDataItemDocState::saved ||
        row->docState() == ZymDataItemDocState::deleted) {
      row->setDocState(ZymDataItemDocState::deleted);
      kept.push_back(row);
    }
  }
  *list = std::move(kept);
}

}  // namespace zym
