#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_enum.h"
#include "data_framework/records/zym_field_usage.h"

namespace zym {

namespace {

bool isEmptyId(const QString& id) { return id.isEmpty() || id == QLatin1String(kZymEmptyGuid); }

}  // namespace

ZymDataBaseReferenceField::ZymDataBaseReferenceField(QString name, ZymItemType referentType,
                                                     QString presentation)
    : ZymDataField(std::move(name), std::move(presentation)), referentType_(referentType) {}

// ---- Reference -------------------------------------------------------------------------------

ZymValue ZymDataReferenceField::defaultValue() const { return ZymValue(QString()); }

int ZymDataReferenceField::compareTo(const ZymDataItem& a, const ZymDataItem& b) const {
  return ZymDataField::compareTo(a, b);
}

QString ZymDataReferenceField::formattedValue(const ZymDataItem& record, const QString&) const {
  if (const ZymDataItemPtr referent = getReferent(record, true)) return referent->toString();
  return record.getFieldValue(name()).toText();
}

ZymDataItemPtr ZymDataReferenceField::getReferent(const ZymDataItem& owner, bool allowNull) const {
  ZymDataClient& client = ZymDataClient::client();
  const QString id = owner.getFieldValue(name()).toText();
  if (isEmptyId(id)) return allowNull ? nullptr : client.getNewObject(referentType());
  if (ZymDataItemPtr cached = client.getItemsFromCacheTyped(referentType(), id)) return cached;
  if (allowNull) return nullptr;
  ZymFieldUsage::reportMissingReferent(owner.typeName(), name(), &owner);
  return client.getNewObject(referentType());
}

// ---- UntypedReference ------------------------------------------------------------------------

ZymDataUntypedReferenceField::ZymDataUntypedReferenceField(QString name,
                                                           ZymItemType defaultReferentType,
                                                           QString presentation)
    : ZymDataReferenceField(std::move(name), ZymItemType::of<ZymDataItem>(),
                            std::move(presentation)),
      defaultReferentType_(defaultReferentType) {}

ZymItemType ZymDataUntypedReferenceField::realDefaultReferentType() const {
  if (!defaultReferentType_.isBaseRecordType()) return defaultReferentType_;
  const auto registered = ZymDataClient::client().registeredDataItems();
  return registered.empty() ? defaultReferentType_ : registered.front()->itemType();
}

ZymDataItemPtr ZymDataUntypedReferenceField::getReferent(const ZymDataItem& owner,
                                                         bool allowNull) const {
  ZymDataClient& client = ZymDataClient::client();
  const UntypedId reference = UntypedId::parse(owner.getFieldValue(name()).toText());
  if (reference.type.isNone()) {
    return allowNull ? nullptr : client.getNewObject(realDefaultReferentType());
  }
  if (isEmptyId(reference.id)) return client.getNewObject(reference.type);
  if (ZymDataItemPtr cached = client.getItemsFromCache(reference.type, reference.id, true)) {
    return cached;
  }
  if (allowNull) return nullptr;
  ZymFieldUsage::reportMissingReferent(owner.typeName(), name(), &owner);
  return client.getNewObject(reference.type);
}

UntypedId UntypedId::parse(const QString& text) {
  UntypedId result;
  if (text.isEmpty()) return result;
  const QStringList parts = text.split(QLatin1Char('.'));
  result.id = parts.first();
  if (parts.size() == 2 && !parts[1].isEmpty()) {
    ZymDataClient& client = ZymDataClient::client();
    if (client.isRegisteredByServerName(parts[1])) {
      result.type = client.getTypeByServerName(parts[1]);
    } else {
      // A type this program does not know reads as no type: getters must not throw on
      // data that a newer server sends.
      result.unknownType = true;
    }
  }
  return result;
}

// ---- EnumReference ---------------------------------------------------------------------------

ZymValue ZymDataEnumReferenceField::defaultValue() const { return ZymValue(0); }

int ZymDataEnumReferenceField::compareTo(const ZymDataItem& a, const ZymDataItem& b) const {
  const std::int64_t x = a.getFieldValue(name()).toInt();
  const std::int64_t y = b.getFieldValue(name()).toInt();
  return x < y ? -1 : (x > y ? 1 : 0);
}

ZymDataItemPtr ZymDataEnumReferenceField::getReferent(const ZymDataItem& owner, bool) const {
  return ZymEnum::fromStoredValue(referentType(), owner.getFieldValue(name()).toInt());
}

}  // namespace zym
