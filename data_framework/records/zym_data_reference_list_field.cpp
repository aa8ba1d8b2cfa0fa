#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_data_item.h"
#include "platform/runtime/debug_print.h"

#include <QSet>

#include <nlohmann/json.hpp>

namespace zym {

namespace {

void fill(ZymDataItem& row, const nlohmann::ordered_json& map, bool restoring) {
  if (restoring) {
    row.restoreFromJson(map);
  } else {
    row.fromJson(map);
  }
}

// A row whose extension type names another registered type is replaced by a record of
// that type read from the same map.
ZymDataItemPtr extendedRow(ZymDataItemPtr row, const nlohmann::ordered_json& map, bool restoring) {
  const QString extension = row->getFieldValue(row->extensionTypeField(), true).toText();
  if (extension.isEmpty() || extension == row->typeName()) return row;
  ZymDataClient& client = ZymDataClient::client();
  if (!client.isRegisteredByServerName(extension)) {
    runtime::debugPrint(QStringLiteral("[zym_data] Unknown type ") + extension);
    return row;
  }
  ZymDataItemPtr replacement = client.getNewObject(client.getTypeByServerName(extension));
  fill(*replacement, map, restoring);
  return replacement;
}

}  // namespace

ZymValue ZymDataReferenceListField::defaultValue() const {
  return ZymValue(std::make_shared<ZymRecordList>());
}

void ZymDataReferenceListField::setValue(ZymFieldValues& values, ZymValue value) const {
  if (value.isRecordList()) {
    store(values, std::move(value));
  } else if (const nlohmann::ordered_json* json = value.jsonIf(); json && json->is_array()) {
    setRowsFromJson(values, *json);
    return;
  } else {
    store(values, defaultValue());
  }
  values.markTableLoaded(name());
}

void ZymDataReferenceListField::setRowsFromJson(ZymFieldValues& values,
                                                const nlohmann::ordered_json& rows) const {
  ZymDataClient& client = ZymDataClient::client();
  const bool restoring = values.isRestoring();
  auto list = std::make_shared<ZymRecordList>();
  list->reserve(rows.size());
  QSet<QString> ids;
  for (const auto& element : rows) {
    ZymDataItemPtr row = client.getNewObject(referentType());
    if (element.is_object()) {
      fill(*row, element, restoring);
      if (!(restoring && element.contains("docState"))) {
        row->setDocState(ZymDataItemDocState::saved);
      }
      if (row->isExtensible()) row = extendedRow(std::move(row), element, restoring);
    } else if (element.is_string()) {
      row->setId(QString::fromStdString(element.get<std::string>()));
    } else {
      throw ZymDataException(QStringLiteral("Exception ReferenceListField 65. Unknown value type"));
    }
    if (!row->isEmpty()) {
      const QString id = row->id();
      if (ids.contains(id)) {
        runtime::debugPrint(
            QStringLiteral("[zym_data] ОШИБКА RLF-62: дубликат строки в таб. части"));
        continue;
      }
      ids.insert(id);
    }
    list->push_back(std::move(row));
  }
  store(values, ZymValue(std::move(list)));
  values.markTableLoaded(name());
}

nlohmann::ordered_json ZymDataReferenceListField::convertToJson(const ZymValue& stored) const {
  return stored.toJson();
}

int ZymDataReferenceListField::compareTo(const ZymDataItem& a, const ZymDataItem& b) const {
  const ZymRecordListPtr x = a.getFieldValue(name()).recordList();
  const ZymRecordListPtr y = b.getFieldValue(name()).recordList();
  const std::size_t xs = x ? x->size() : 0;
  const std::size_t ys = y ? y->size() : 0;
  if (xs != ys) return xs < ys ? -1 : 1;
  for (std::size_t i = 0; i < xs; ++i) {
    const ZymDataItemPtr& rowA = (*x)[i];
    const ZymDataItemPtr& rowB = (*y)[i];
    if (!rowA || !rowB) {
      if (rowA != rowB) return -1;
      continue;
    }
    for (const auto& field : rowA->fieldList()) {
      if (field->compareTo(*rowA, *rowB) != 0) return -1;
    }
  }
  return 0;
}

ZymDataItemPtr ZymDataReferenceListField::getReferent(const ZymDataItem&, bool) const {
  // A table part has rows, not one referent: callers read the rows with getFieldValue.
  return nullptr;
}

}  // namespace zym
