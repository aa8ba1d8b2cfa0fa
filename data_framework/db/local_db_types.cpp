#include "data_framework/db/local_db_types.h"

#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_data_field.h"

#include <nlohmann/json.hpp>

namespace zym {

QString localDbTableName(const ZymItemType& type) {
  const ZymDataItemPtr& prototype = ZymDataClient::client().entry(type).prototype();
  if (!prototype) {
    throw ZymDataException(
        QStringLiteral("local store: type %1 is not registered").arg(type.name()));
  }
  return prototype->typeName();
}

std::vector<const ZymDataReferenceListField*> localDbTableParts(const ZymFieldList& fields) {
  std::vector<const ZymDataReferenceListField*> parts;
  for (const auto& field : fields) {
    if (field->kind() == ZymFieldKind::referenceList) {
      parts.push_back(static_cast<const ZymDataReferenceListField*>(field.get()));
    }
  }
  return parts;
}

const ZymFieldList& localDbRowFields(const ZymItemType& declared,
                                     const nlohmann::ordered_json& map) {
  ZymDataClient& client = ZymDataClient::client();
  const ZymDataItemPtr& prototype = client.entry(declared).prototype();
  if (prototype && prototype->isExtensible()) {
    const auto extension = map.find(prototype->extensionTypeField().toStdString());
    if (extension != map.end() && extension->is_string()) {
      const QString name = QString::fromStdString(extension->get<std::string>());
      if (!name.isEmpty() && client.isRegisteredByServerName(name)) {
        return client.getFieldList(client.getTypeByServerName(name));
      }
    }
  }
  return client.getFieldList(declared);
}

}  // namespace zym
