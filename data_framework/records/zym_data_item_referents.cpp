#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_field_usage.h"

namespace zym {

namespace {

const ZymDataBaseReferenceField* asReferent(const ZymDataField& field, bool allowTablePart) {
  switch (field.kind()) {
    case ZymFieldKind::reference:
    case ZymFieldKind::untypedReference:
    case ZymFieldKind::enumReference:
      return static_cast<const ZymDataBaseReferenceField*>(&field);
    case ZymFieldKind::referenceList:
      if (allowTablePart) return nullptr;
      [[fallthrough]];
    default:
      throw ZymDataException(QStringLiteral("field %1 is not ReferencedField").arg(field.name()));
  }
}

}  // namespace

bool zymReferenceIsSet(const QString& reference) {
  const QString trimmed = reference.trimmed();
  if (trimmed.isEmpty()) return false;
  const QString id = trimmed.section(QLatin1Char('.'), 0, 0).trimmed();
  return !id.isEmpty() && id.toLower() != QLatin1String(kZymEmptyGuid);
}

ZymReferentState zymReferentStateOf(const QString& reference, bool loaded) {
  if (!zymReferenceIsSet(reference)) return ZymReferentState::notSet;
  return loaded ? ZymReferentState::loaded : ZymReferentState::missing;
}

ZymDataItemPtr ZymDataItem::getReferent(const QString& name) const {
  return asReferent(getField(name), false)->getReferent(*this, false);
}

ZymDataItemPtr ZymDataItem::getReferentOrNull(const QString& name) const {
  const ZymDataBaseReferenceField* field = asReferent(getField(name), true);
  return field != nullptr ? field->getReferent(*this, true) : nullptr;
}

ZymReferentState ZymDataItem::referentState(const QString& name) const {
  const bool loaded = getReferentOrNull(name) != nullptr;
  return zymReferentStateOf(getFieldValue(name).toText(), loaded);
}

ZymDataItemPtr ZymDataItem::referentIfLoaded(const QString& name) const {
  ZymDataItemPtr referent = getReferentOrNull(name);
  switch (zymReferentStateOf(getFieldValue(name).toText(), referent != nullptr)) {
    case ZymReferentState::loaded:
      return referent;
    case ZymReferentState::missing:
      ZymFieldUsage::reportMissingReferent(typeName(), name, this);
      return nullptr;
    case ZymReferentState::notSet:
      return nullptr;
  }
  return nullptr;
}

ZymValue ZymDataItem::getFieldValueByFullPath(const QString& path) const {
  const QStringList segments = path.split(QLatin1Char('.'));
  ZymDataItemPtr holder;  // keeps the referent walked into alive
  const ZymDataItem* current = this;
  const ZymDataField* resolved = nullptr;
  QString nameToRead;
  for (qsizetype i = 0; i < segments.size(); ++i) {
    const QString& segment = segments[i];
    if (i > 0 && resolved != nullptr) {
      const ZymFieldKind kind = resolved->kind();
      if (kind == ZymFieldKind::reference || kind == ZymFieldKind::untypedReference) {
        holder = current->getReferent(nameToRead);
        current = holder.get();
      } else if (kind == ZymFieldKind::referenceList) {
        nameToRead = segment;
        break;
      } else {
        throw ZymDataException(QStringLiteral("Field %1 not found in object %2")
                                   .arg(segments.mid(0, i + 1).join(QLatin1Char('.')), toString()));
      }
    }
    if (const ZymDataField* field = current->findField(segment)) {
      nameToRead = segment;
      resolved = field;
    }
  }
  if (resolved == nullptr) return {};
  return current->getFieldValue(nameToRead);
}

}  // namespace zym
