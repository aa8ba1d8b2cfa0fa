#include "backend/reference_collector.h"

#include "backend/record_types.h"
#include "data_framework/records/zym_data_field.h"

namespace backend {

void ReferenceCollector::collect(const std::vector<zym::ZymDataItemPtr>& records,
                                 const QStringList& paths) {
  for (const QString& path : paths) {
    if (!path.trimmed().isEmpty()) collectPath(records, path.trimmed().split(QLatin1Char('.')));
  }
}

void ReferenceCollector::writeTo(nlohmann::ordered_json& answer) const {
  for (const QString& typeName : typeOrder_) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const nlohmann::ordered_json& record : groups_.value(typeName)) list.push_back(record);
    answer[record_types::answerKey(typeName).toStdString()] = std::move(list);
  }
}

void ReferenceCollector::collectPath(const std::vector<zym::ZymDataItemPtr>& records,
                                     const QStringList& segments) {
  // One step per segment, each from the records the previous step reached.
  std::vector<zym::ZymDataItemPtr> current = records;
  for (const QString& segment : segments) {
    if (current.empty()) return;
    current = step(current, segment);
  }
}

std::vector<zym::ZymDataItemPtr> ReferenceCollector::step(
    const std::vector<zym::ZymDataItemPtr>& records, const QString& segment) {
  std::vector<zym::ZymDataItemPtr> next;
  for (const zym::ZymDataItemPtr& record : records) {
    const zym::ZymDataField* field = record->findField(segment);
    if (field == nullptr) continue;
    switch (field->kind()) {
      case zym::ZymFieldKind::reference: {
        const QString id = record->stringValue(segment);
        if (!zym::zymReferenceIsSet(id)) break;
        const auto& reference = static_cast<const zym::ZymDataBaseReferenceField&>(*field);
        if (auto found = referent(record_types::prototype(reference.referentType()), id)) {
          next.push_back(std::move(found));
        }
        break;
      }
      case zym::ZymFieldKind::untypedReference: {
        const QString value = record->stringValue(segment);
        const QStringList parts = value.split(QLatin1Char('.'));
        if (parts.size() != 2 || !zym::zymReferenceIsSet(parts[0])) break;
        if (auto found = referent(record_types::prototype(parts[1]), parts[0])) {
          next.push_back(std::move(found));
        }
        break;
      }
      case zym::ZymFieldKind::referenceList:
        if (const zym::ZymRecordListPtr rows = record->rowsValue(segment)) {
          next.insert(next.end(), rows->begin(), rows->end());
        }
        break;
      default:
        break;
    }
  }
  return next;
}

zym::ZymDataItemPtr ReferenceCollector::referent(const zym::ZymDataItemPtr& referentType,
                                                 const QString& id) {
  if (!referentType) return nullptr;
  const QString typeName = referentType->typeName();
  const std::optional<nlohmann::ordered_json> json = store_.find(typeName, id);
  if (!json) return nullptr;
  QSet<QString>& seen = seen_[typeName];
  if (!seen.contains(id)) {
    seen.insert(id);
    if (!typeOrder_.contains(typeName)) typeOrder_ << typeName;
    groups_[typeName].push_back(*json);
  }
  referentType->fromJson(*json);
  return referentType;
}

}  // namespace backend
