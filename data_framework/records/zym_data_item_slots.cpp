// Reads and writes of declared fields by their position in the type's field list: the path of
// generated accessors, which would otherwise hash the field name on every call.

#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_data_item.h"

namespace zym {

void ZymDataItem::addField(ZymFieldSlot slot, std::shared_ptr<ZymDataField> field,
                           bool primaryKey) {
  const ZymDataField& added = *field;  // the field list keeps it alive
  addField(std::move(field), primaryKey);
  if (added.slot() != slot.position() || added.name() != slot.name()) {
    throw ZymDataException(
        QStringLiteral("%1: the accessors of field \"%2\" expect position %3, it is \"%4\" at %5")
            .arg(itemType().name(), slot.name())
            .arg(slot.position())
            .arg(added.name())
            .arg(added.slot()));
  }
}

const ZymDataField* ZymDataItem::fieldAt(ZymFieldSlot slot) const {
  const ZymFieldList& fields = fieldList();
  const int position = slot.position();
  return position >= 0 && position < fields.size() ? fields.at(position) : nullptr;
}

const ZymValue* ZymDataItem::storedValue(ZymFieldSlot slot) const {
  const ZymDataField* field = fieldAt(slot);
  return field != nullptr ? fieldValues().find(*field) : nullptr;
}

ZymValue ZymDataItem::fieldValue(ZymFieldSlot slot) const {
  if (const ZymValue* stored = storedValue(slot)) return *stored;
  // Unset, or a type without the field: the name path reports a read of an unrequested
  // field, keeps an empty table part and words the failures.
  const ZymDataField* field = fieldAt(slot);
  return ZymDataItem::getFieldValue(field != nullptr ? field->name() : slot.name());
}

void ZymDataItem::setFieldValue(ZymFieldSlot slot, const ZymValue& value) {
  if (const ZymDataField* field = fieldAt(slot)) {
    setFieldValue(*field, value);
  } else {
    setFieldValue(slot.name(), value);
  }
}

QString ZymDataItem::stringValue(ZymFieldSlot slot) const {
  const ZymValue* stored = storedValue(slot);
  return stored != nullptr ? stored->toText() : fieldValue(slot).toText();
}

std::int64_t ZymDataItem::intValue(ZymFieldSlot slot) const {
  const ZymValue* stored = storedValue(slot);
  return stored != nullptr ? stored->toInt() : fieldValue(slot).toInt();
}

double ZymDataItem::doubleValue(ZymFieldSlot slot) const {
  const ZymValue* stored = storedValue(slot);
  return stored != nullptr ? stored->toDouble() : fieldValue(slot).toDouble();
}

bool ZymDataItem::boolValue(ZymFieldSlot slot) const {
  const ZymValue* stored = storedValue(slot);
  return stored != nullptr ? stored->toBool() : fieldValue(slot).toBool();
}

datetime::DateTime ZymDataItem::dateValue(ZymFieldSlot slot) const {
  const ZymValue* stored = storedValue(slot);
  return stored != nullptr ? stored->toDateTime() : fieldValue(slot).toDateTime();
}

QByteArray ZymDataItem::bytesValue(ZymFieldSlot slot) const {
  const ZymValue* stored = storedValue(slot);
  return stored != nullptr ? stored->toBytes() : fieldValue(slot).toBytes();
}

ZymDataItemPtr ZymDataItem::getReferent(ZymFieldSlot slot) const {
  const ZymDataField* field = fieldAt(slot);
  if (field == nullptr || !field->isReferenceKind() ||
      field->kind() == ZymFieldKind::referenceList) {
    return getReferent(field != nullptr ? field->name() : slot.name());  // its messages
  }
  return static_cast<const ZymDataBaseReferenceField*>(field)->getReferent(*this, false);
}

}  // namespace zym
