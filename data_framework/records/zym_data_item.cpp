#include "data_framework/records/zym_data_item.h"

#include "data_framework/records/guid.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_enum.h"
#include "data_framework/records/zym_field_usage.h"

namespace zym {

ZymDataItem::ZymDataItem() = default;
ZymDataItem::~ZymDataItem() = default;

// ---- Type data -------------------------------------------------------------------------------

ZymTypeEntry& ZymDataItem::typeEntry() const {
  if (typeEntry_ == nullptr) {
    typeEntry_ = ZymDataClient::client().sharedEntry(ZymItemType::ofInstance(*this));
  }
  return *typeEntry_;
}

ZymFieldValues& ZymDataItem::fieldValues() {
  values_.bind(&typeEntry().fieldList());
  return values_;
}

const ZymFieldValues& ZymDataItem::fieldValues() const {
  values_.bind(&typeEntry().fieldList());
  return values_;
}

ZymItemType ZymDataItem::itemType() const { return typeEntry().type(); }

const ZymFieldList& ZymDataItem::fieldList() const { return typeEntry().fieldList(); }

const QStringList& ZymDataItem::predefinedList() const { return typeEntry().predefinedList(); }

ZymParamList& ZymDataItem::paramList() const { return typeEntry().params(); }

QString ZymDataItem::primaryKeyField() const { return paramList().primaryKeyField; }

void ZymDataItem::setPrimaryKeyField(const QString& name) { paramList().primaryKeyField = name; }

std::shared_ptr<ZymDataProvider> ZymDataItem::remoteProvider() const {
  std::shared_ptr<ZymDataProvider> provider = paramList().remoteProvider;
  if (!provider) throw ZymDataException(QStringLiteral("RemoteProvider not set"));
  return provider;
}

void ZymDataItem::setRemoteProvider(std::shared_ptr<ZymDataProvider> provider) {
  paramList().remoteProvider = std::move(provider);
}

void ZymDataItem::addField(std::shared_ptr<ZymDataField> field, bool primaryKey) {
  const QString name = field->name();
  typeEntry().fieldList().add(std::move(field));
  if (primaryKey) setPrimaryKeyField(name);
}

void ZymDataItem::addPredefined(const ZymDataItem& record) {
  typeEntry().predefinedList() << record.id();
}

QStringList ZymDataItem::searchFieldList() const {
  const QString key = primaryKeyField();
  QStringList out;
  for (const auto& field : fieldList()) {
    switch (field->kind()) {
      case ZymFieldKind::date:
      case ZymFieldKind::boolean:
      case ZymFieldKind::untypedReference:
      case ZymFieldKind::enumReference:
        continue;
      default:
        if (field->name() != key) out << field->name();
    }
  }
  return out;
}

// ---- Overridable defaults --------------------------------------------------------------------

void ZymDataItem::initialize() {}

QString ZymDataItem::typeName() const { return itemType().name(); }

QString ZymDataItem::apiRequestItems() const {
  throw ZymDataException(QStringLiteral("api Request Items is not overrided"));
}

ZymDataItemPtr ZymDataItem::getNewObject() const {
  throw ZymDataException(
      QStringLiteral("getNewObject for type %1 is not defined").arg(itemType().name()));
}

QString ZymDataItem::id() const { return {}; }

void ZymDataItem::setId(const QString& id) { setFieldValue(primaryKeyField(), id); }

void ZymDataItem::newRecordFill() { setId(Guid::newGuid()); }

void ZymDataItem::copyRecordFill() {
  setId(Guid::newGuid());
  state_ = ZymDataItemState::create;
}

bool ZymDataItem::isFieldRequired(const QString&) const { return false; }
bool ZymDataItem::isExtensible() const { return false; }
QString ZymDataItem::additionalDataField() const { return {}; }
QString ZymDataItem::extensionTypeField() const { return {}; }

datetime::DateTime ZymDataItem::lastChangeTime() const {
  const ZymValue* value = fieldValues().find(QStringLiteral("lastChangeTime"));
  if (value != nullptr) {
    if (const datetime::DateTime* date = value->dateTimeIf()) return *date;
    if (const QString* text = value->stringIf()) {
      if (auto parsed = datetime::DateTime::tryParseIso(*text)) return *parsed;
    }
  }
  return datetime::DateTime::now();
}

datetime::DateTime ZymDataItem::lastChangeTimeServer() const {
  return datetime::DateTime::local(0, 1, 1);
}

datetime::DateTime ZymDataItem::lastChangeTimeLocal() const {
  return datetime::DateTime::local(0, 1, 1);
}

void ZymDataItem::setLastChangeTimeLocal(const datetime::DateTime&) {}

QString ZymDataItem::toString() const {
  return QStringLiteral("Instance of '%1'").arg(itemType().name());
}

bool ZymDataItem::postItemsSeparately() const { return false; }
bool ZymDataItem::createOnServer() const { return false; }

bool ZymDataItem::isEmpty() const {
  const QString key = id();
  return key.isEmpty() || key == QLatin1String(kZymEmptyGuid);
}

void ZymDataItem::setOwnerId(const ZymValue& owner) {
  setFieldValue(QStringLiteral("ownerId"), owner);
}

// ---- Values ----------------------------------------------------------------------------------

const ZymDataField* ZymDataItem::findField(const QString& name) const {
  return fieldList().find(name);
}

const ZymDataField& ZymDataItem::getField(const QString& name) const {
  const ZymDataField* field = findField(name);
  if (field == nullptr) {
    throw ZymDataException(QStringLiteral("%1 has no field \"%2\"").arg(typeName(), name));
  }
  return *field;
}

bool ZymDataItem::isReferenceField(const QString& name) const {
  return getField(name).isReferenceKind();
}

bool ZymDataItem::isTableLoaded(const QString& name) const {
  return fieldValues().isTableLoaded(name);
}

ZymValue ZymDataItem::getFieldValue(const QString& name, bool allowNullValue) const {
  const ZymFieldValues& values = fieldValues();
  const ZymDataField* field = findField(name);
  const ZymValue* stored = field != nullptr ? values.find(*field) : values.find(name);
  if (stored != nullptr) return *stored;
  if (values.isUnrequested(name)) ZymFieldUsage::reportEmptyFieldAccess(typeName(), name, this);
  if (allowNullValue) return {};
  if (field == nullptr) {
    throw ZymDataException(QStringLiteral("%1 has no field \"%2\"").arg(typeName(), name));
  }
  if (field->kind() == ZymFieldKind::referenceList) {
    // An unset table part becomes a stored empty list, so later writes to it stick.
    ZymValue rows = field->defaultValue();
    values_.set(*field, rows);
    return rows;
  }
  return field->defaultValue();
}

ZymValue ZymDataItem::normalise(const ZymDataField& field, const ZymValue& value) const {
  if (const ZymDataItemPtr record = value.record()) {
    if (const auto* enumValue = dynamic_cast<const ZymEnum*>(record.get())) {
      return ZymValue(enumValue->value());
    }
    const QString key = record->primaryKeyField();
    const QString id = key.isEmpty() ? record->id() : record->getFieldValue(key, true).toText();
    if (field.kind() == ZymFieldKind::untypedReference) {
      return ZymValue(id + QLatin1Char('.') + record->typeName());
    }
    return ZymValue(id);
  }
  if (const datetime::DateTime* date = value.dateTimeIf()) {
    // A Date field takes the value itself (it stores what the text would give).
    if (field.kind() == ZymFieldKind::date) return value;
    return ZymValue(date->toIsoString());
  }
  if (field.kind() == ZymFieldKind::string) {
    const QString* text = value.stringIf();
    const int maxLength = static_cast<const ZymDataStringField&>(field).maxLength();
    if (text != nullptr && maxLength != 0 && maxLength < text->size() &&
        field.name() != primaryKeyField()) {
      return ZymValue(text->left(maxLength));
    }
  }
  return value;
}

void ZymDataItem::setFieldValue(const QString& name, const ZymValue& value) {
  setFieldValue(getField(name), value);
}

void ZymDataItem::setFieldValue(const ZymDataField& field, const ZymValue& value) {
  ZymFieldValues& values = fieldValues();
  if (field.kind() == ZymFieldKind::real) {
    field.setValue(values, value);
    return;
  }
  field.setValue(values, normalise(field, value));
}

void ZymDataItem::setFieldEmpty(const QString& name) { fieldValues().markUnrequested(name); }

QString ZymDataItem::stringValue(const QString& name) const { return getFieldValue(name).toText(); }

std::int64_t ZymDataItem::intValue(const QString& name) const {
  return getFieldValue(name).toInt();
}

double ZymDataItem::doubleValue(const QString& name) const {
  return getFieldValue(name).toDouble();
}

bool ZymDataItem::boolValue(const QString& name) const { return getFieldValue(name).toBool(); }

datetime::DateTime ZymDataItem::dateValue(const QString& name) const {
  return getFieldValue(name).toDateTime();
}

QByteArray ZymDataItem::bytesValue(const QString& name) const {
  return getFieldValue(name).toBytes();
}

ZymRecordListPtr ZymDataItem::rowsValue(const QString& name) const {
  return getFieldValue(name).recordList();
}

}  // namespace zym
