#include "backend/record_types.h"

#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_field.h"

#include <nlohmann/json.hpp>

namespace backend::record_types {

using zym::ZymDataClient;

zym::ZymDataItemPtr prototype(const QString& typeName) {
  ZymDataClient& client = ZymDataClient::client();
  if (!client.isRegisteredByServerName(typeName)) return nullptr;
  return client.getNewObject(client.getTypeByServerName(typeName));
}

zym::ZymDataItemPtr prototype(const zym::ZymItemType& type) {
  ZymDataClient& client = ZymDataClient::client();
  if (type.isNone() || !client.isRegistered(type)) return nullptr;
  return client.getNewObject(type);
}

QString primaryKeyField(const QString& typeName) {
  if (const zym::ZymDataItemPtr record = prototype(typeName)) {
    const QString field = record->primaryKeyField();
    if (!field.isEmpty()) return field;
  }
  return QStringLiteral("id");
}

QString idOf(const nlohmann::ordered_json& record, const QString& primaryKey) {
  if (!record.is_object()) return {};
  const auto found = record.find(primaryKey.toStdString());
  if (found == record.end() || found->is_null()) return {};
  if (found->is_string()) return QString::fromStdString(found->get<std::string>());
  return QString::fromStdString(found->dump());
}

zym::ZymDataItemPtr makeRecord(const QString& typeName, const nlohmann::ordered_json& record) {
  zym::ZymDataItemPtr item = prototype(typeName);
  if (item) item->fromJson(record);
  return item;
}

QString typeNameOfEndpoint(const QString& endpoint) {
  const QString path = QStringLiteral("/Api/") + endpoint;
  for (const zym::ZymDataItemPtr& registered : ZymDataClient::client().registeredDataItems()) {
    try {
      if (registered->apiRequestItems() == path) return registered->typeName();
    } catch (...) {
      // Enumerations and abstract types have no endpoint.
    }
  }
  return endpoint;
}

const zym::ZymDataField* leafField(const zym::ZymDataItem& start, const QString& path) {
  const QStringList segments = path.split(QLatin1Char('.'));
  zym::ZymDataItemPtr holder;
  const zym::ZymDataItem* current = &start;
  for (qsizetype i = 0; i < segments.size(); ++i) {
    const zym::ZymDataField* field = current->findField(segments[i]);
    if (field == nullptr) return nullptr;
    if (i + 1 == segments.size()) return field;
    const zym::ZymFieldKind kind = field->kind();
    if (kind != zym::ZymFieldKind::reference && kind != zym::ZymFieldKind::referenceList) {
      return nullptr;  // untyped references and scalars end the typed walk
    }
    holder = prototype(static_cast<const zym::ZymDataBaseReferenceField*>(field)->referentType());
    if (!holder) return nullptr;
    current = holder.get();
  }
  return nullptr;
}

QString answerKey(const QString& typeName) {
  if (typeName.isEmpty()) return typeName;
  return typeName.left(1).toLower() + typeName.mid(1);
}

}  // namespace backend::record_types
