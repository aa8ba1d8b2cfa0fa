#include "backend/record_filter.h"

#include "backend/record_types.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_data_item.h"

#include <nlohmann/json.hpp>

namespace backend {

namespace {

zym::ZymCompare oneCondition(const QString& path, const zym::ZymCompareParam& param) {
  zym::ZymCompare filter;
  filter.paramList().emplace_back(path, param.value(), param.comparisonOperator());
  return filter;
}

zym::ZymDataItemPtr filled(const zym::ZymDataItem& recordType, const nlohmann::ordered_json& json) {
  zym::ZymDataItemPtr record = recordType.getNewObject();
  record->fromJson(json);
  return record;
}

}  // namespace

zym::ZymCompare RecordFilter::resolvePaths(const zym::ZymCompare& filter,
                                           const zym::ZymDataItem& recordType) const {
  zym::ZymCompare resolved(filter.logicalOperator());
  for (const zym::ZymCompareParam& param : filter.paramList()) {
    resolved.paramList().push_back(resolveParam(param, recordType));
  }
  return resolved;
}

zym::ZymCompareParam RecordFilter::resolveParam(const zym::ZymCompareParam& param,
                                                const zym::ZymDataItem& recordType) const {
  if (const zym::ZymCompare* nested = param.value().nested()) {
    return {param.name(), resolvePaths(*nested, recordType), param.comparisonOperator()};
  }
  const qsizetype dot = param.name().indexOf(QLatin1Char('.'));
  if (dot < 0) return param;
  const QString head = param.name().left(dot);
  const QString rest = param.name().mid(dot + 1);
  const zym::ZymDataField* field = recordType.findField(head);
  if (field == nullptr) return param;

  switch (field->kind()) {
    case zym::ZymFieldKind::reference: {
      const auto* reference = static_cast<const zym::ZymDataBaseReferenceField*>(field);
      const zym::ZymDataItemPtr referentType = record_types::prototype(reference->referentType());
      if (!referentType) return param;
      return {head, passingIds(*referentType, rest, param), zym::ZymComparisonOperator::In};
    }
    case zym::ZymFieldKind::untypedReference: {
      // "<id>.<ServerTypeName>": every registered type with the next field may be meant.
      QStringList references;
      const QString next = rest.section(QLatin1Char('.'), 0, 0);
      for (const QString& typeName : zym::ZymDataClient::client().getAllRegisteredServerNames()) {
        const zym::ZymDataItemPtr referentType = record_types::prototype(typeName);
        if (!referentType || referentType->findField(next) == nullptr) continue;
        for (const QString& id : passingIds(*referentType, rest, param)) {
          references << id + QLatin1Char('.') + typeName;
        }
      }
      return {head, references, zym::ZymComparisonOperator::In};
    }
    case zym::ZymFieldKind::referenceList: {
      const auto* table = static_cast<const zym::ZymDataBaseReferenceField*>(field);
      const zym::ZymDataItemPtr rowType = record_types::prototype(table->referentType());
      if (!rowType) return param;
      return {recordType.primaryKeyField(),
              ownersWithPassingRow(recordType, head, *rowType, rest, param),
              zym::ZymComparisonOperator::In};
    }
    default:
      return param;
  }
}

QStringList RecordFilter::passingIds(const zym::ZymDataItem& recordType, const QString& path,
                                     const zym::ZymCompareParam& param) const {
  const zym::ZymCompare filter = resolvePaths(oneCondition(path, param), recordType);
  QStringList ids;
  for (const nlohmann::ordered_json& json : store_.all(recordType.typeName())) {
    const zym::ZymDataItemPtr record = filled(recordType, json);
    if (filter.isValid(*record)) ids << record->id();
  }
  return ids;
}

QStringList RecordFilter::ownersWithPassingRow(const zym::ZymDataItem& ownerType,
                                               const QString& tableField,
                                               const zym::ZymDataItem& rowType, const QString& path,
                                               const zym::ZymCompareParam& param) const {
  const zym::ZymCompare filter = resolvePaths(oneCondition(path, param), rowType);
  const std::string key = tableField.toStdString();
  QStringList owners;
  for (const nlohmann::ordered_json& owner : store_.all(ownerType.typeName())) {
    const auto rows = owner.find(key);
    if (rows == owner.end() || !rows->is_array()) continue;
    for (const nlohmann::ordered_json& row : *rows) {
      if (row.is_object() && filter.isValid(*filled(rowType, row))) {
        owners << record_types::idOf(owner, ownerType.primaryKeyField());
        break;
      }
    }
  }
  return owners;
}

}  // namespace backend
