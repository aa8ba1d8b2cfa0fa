#include "data_framework/records/guid.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_data_table.h"

#include <QHash>

namespace zym {

void ZymDataItem::copyFieldValues(const ZymDataItem& source, const ZymCopyOptions& options) {
  std::optional<QStringList> includeFields = options.includeFields;
  if (options.onlyMapFields) includeFields = options.translateMap.keys();
  const ZymFieldValues& sourceValues = source.fieldValues();
  const ZymFieldList& sourceFields = source.fieldList();

  for (const auto& fieldPtr : fieldList()) {
    const ZymDataField& field = *fieldPtr;
    const QString& name = field.name();
    if (includeFields && !includeFields->contains(name)) continue;
    if (!options.excludeFields.isEmpty() && options.excludeFields.contains(name)) continue;
    const QString target =
        options.translateMap.isEmpty() ? name : options.translateMap.value(name, name);

    if (field.kind() == ZymFieldKind::referenceList) {
      if (sourceValues.isTableLoaded(name)) copyTablePart(source, field, target, options);
      continue;
    }
    const ZymDataField* sourceField = sourceFields.find(name);
    const bool sourceHolds = sourceField != nullptr ? sourceValues.find(*sourceField) != nullptr
                                                    : sourceValues.contains(name);
    const bool unrequested = !sourceHolds && sourceValues.isUnrequested(name);
    if (unrequested || (options.onlySetFields && !sourceHolds)) {
      if (unrequested && options.copyEmptyFields && !fieldValues().contains(target)) {
        fieldValues().markUnrequested(target);
      }
      continue;
    }
    const ZymDataField& targetField = target == name ? field : getField(target);
    setFieldValue(targetField, source.getFieldValue(name));
  }
}

void ZymDataItem::copyTablePart(const ZymDataItem& source, const ZymDataField& field,
                                const QString& targetName, const ZymCopyOptions& options) {
  const bool cloneAsCopy = options.cloneAsCopy;
  // A copy of the source rows first: source and target may share the list.
  const ZymRecordListPtr sourceList = source.getFieldValue(field.name()).recordList();
  const ZymRecordList sourceRows = sourceList ? *sourceList : ZymRecordList{};

  QHash<QString, ZymDataItemPtr> targetById;
  ZymRecordListPtr targetList = getFieldValue(targetName, true).recordList();
  if (!cloneAsCopy && isTableLoaded(targetName) && targetList) {
    for (const ZymDataItemPtr& row : *targetList) {
      if (row && !row->isEmpty()) targetById.insert(row->id(), row);
    }
  }
  if (targetList) {
    targetList->clear();
  } else {
    setFieldValue(targetName, ZymValue(std::make_shared<ZymRecordList>()));
  }

  ZymDataTableView table(*this, targetName);
  for (const ZymDataItemPtr& sourceRow : sourceRows) {
    if (!sourceRow) continue;
    ZymDataItemPtr row = sourceRow->isEmpty() ? nullptr : targetById.take(sourceRow->id());
    if (row) {
      // A row the target already holds follows the owner's rule: a partial copy of the row
      // must not wipe the row's other fields either.
      row->copyFieldValues(*sourceRow, {.onlySetFields = options.onlySetFields});
    } else {
      row = sourceRow->clone(cloneAsCopy);
      if (cloneAsCopy) {
        row->setId(Guid::newGuid());
        row->setState(ZymDataItemState::create);
      }
    }
    table.addRow(row);
  }
  fieldValues().markTableLoaded(targetName);
}

ZymDataItemPtr ZymDataItem::clone(bool cloneAsCopy, const QStringList& excludeFields) const {
  ZymDataItemPtr copy = getNewObject();
  copy->copyFieldValues(*this, {.cloneAsCopy = cloneAsCopy, .excludeFields = excludeFields});
  copy->loadTime_ = loadTime_;
  copy->storageType_ = storageType_;
  copy->state_ = cloneAsCopy ? ZymDataItemState::create : state_;
  copy->docState_ = cloneAsCopy ? ZymDataItemDocState::created : docState_;
  if (cloneAsCopy) {
    const QString sourceId = copy->id();
    copy->copyRecordFill();
    copy->setId(Guid::newGuid());
    copy->state_ = ZymDataItemState::create;
    copy->repointRowOwners(sourceId);
    ZymDataClient::client().addItemToCache(copy);
  }
  return copy;
}

void ZymDataItem::repointRowOwners(const QString& previousId) {
  // Rows were added while the copy still carried the source's id: they must belong to the
  // copy, not to the record it was made from.
  static const QString kOwnerId = QStringLiteral("ownerId");
  const QString ownId = id();
  for (const auto& field : fieldList()) {
    if (field->kind() != ZymFieldKind::referenceList || !isTableLoaded(field->name())) continue;
    const ZymRecordListPtr rows = getFieldValue(field->name(), true).recordList();
    if (!rows) continue;
    for (const ZymDataItemPtr& row : *rows) {
      if (row && row->findField(kOwnerId) != nullptr &&
          row->getFieldValue(kOwnerId, true).toText() == previousId) {
        row->setOwnerId(ownId);
      }
    }
  }
}

void ZymDataItem::newRecord() {
  ZymDataItemPtr self = weak_from_this().lock();
  if (!self) throw ZymDataException(QStringLiteral("newRecord: the record is not shared"));
  setId(Guid::newGuid());
  state_ = ZymDataItemState::create;
  ZymDataClient::client().addItemToCache(self);
}

// ---- Identity ----------------------------------------------------------------------------------

bool ZymDataItem::equal(const ZymDataItem& other) const {
  if (this == &other) return true;
  if (typeid(*this) != typeid(other)) return false;
  const QString key = primaryKeyField();
  if (key.isEmpty()) return false;
  return getFieldValue(key, true).toText() == other.getFieldValue(key, true).toText();
}

std::size_t ZymDataItem::hashCode() const {
  const QString key = primaryKeyField();
  if (key.isEmpty()) return std::hash<const void*>()(this);
  return qHash(getFieldValue(key, true).toText());
}

bool ZymDataItem::isEqual(const ZymDataItem& other) const {
  for (const auto& field : fieldList()) {
    if (field->compareTo(*this, other) != 0) return false;
  }
  return true;
}

// ---- Validation --------------------------------------------------------------------------------

ZymValidateResult ZymDataItem::validateFieldValues() const {
  ZymValidateResult result;
  const ZymFieldValues& values = fieldValues();
  for (const auto& field : fieldList()) {
    const QString& name = field->name();
    if (!isFieldRequired(name)) continue;
    const ZymValue* stored = values.find(*field);
    const bool isSet = stored != nullptr && !values.isUnrequested(name);
    bool passes = isSet;
    if (isSet && field->kind() != ZymFieldKind::enumReference) {
      passes = !(*stored == field->defaultValue());
    }
    if (!passes) {
      result.setValid(false);
      const QString label = field->presentation().isEmpty() ? name : field->presentation();
      result.addMessage(name, QStringLiteral("Не заполнено обязательное поле ") + label);
    }
  }
  return result;
}

}  // namespace zym
