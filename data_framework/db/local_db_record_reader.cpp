#include "data_framework/db/local_db_record_reader.h"

#include "data_framework/db/local_db_error.h"
#include "data_framework/db/local_db_table.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_field.h"
#include "platform/runtime/debug_print.h"

namespace zym {

namespace {

void note(const QString& text) { runtime::debugPrint(QStringLiteral("[zym_data] ") + text); }

void markLocal(ZymDataItem& item, int depth) {
  item.setStorageType(ZymDataStorageType::local);
  if (depth >= kLocalDbMaxNesting) {
    return;
  }
  for (const ZymDataReferenceListField* part : localDbTableParts(item.fieldList())) {
    const ZymValue* stored = item.fieldValues().find(*part);
    const ZymRecordListPtr rows = stored ? stored->recordList() : nullptr;
    if (!rows) {
      continue;
    }
    for (const ZymDataItemPtr& row : *rows) {
      if (row) {
        markLocal(*row, depth + 1);
      }
    }
  }
}

}  // namespace

void markLocal(ZymDataItem& item) { markLocal(item, 0); }

void LocalDbRecordReader::restoreTableParts(const ZymFieldList& fields, nlohmann::ordered_json& map,
                                            const QString& owner, int depth) const {
  for (const ZymDataReferenceListField* part : localDbTableParts(fields)) {
    const auto listed = map.find(part->utf8Name());
    if (listed == map.end() || !listed->is_array() || listed->empty()) {
      continue;
    }
    QStringList ids;
    for (const auto& element : *listed) {
      if (element.is_string() && !element.get_ref<const std::string&>().empty()) {
        ids.append(QString::fromStdString(element.get<std::string>()));
      }
    }
    if (ids.isEmpty()) {
      *listed = nlohmann::ordered_json::array();
      continue;
    }
    QString rowTable;
    try {
      rowTable = localDbTableName(part->referentType());
    } catch (const std::exception& error) {
      // The owner is still worth reading; the rows stay stored for when the type is back.
      note(QStringLiteral("local store: %1: table part %2 left unloaded (%3)")
               .arg(owner, part->name(), QString::fromUtf8(error.what())));
      map.erase(listed);
      continue;
    }
    std::vector<LocalDbRecord> rows = tableOf_(rowTable).read(ids);
    auto restored = nlohmann::ordered_json::array();
    for (LocalDbRecord& row : rows) {
      if (depth + 1 < kLocalDbMaxNesting) {
        restoreTableParts(localDbRowFields(part->referentType(), row.value), row.value,
                          rowTable + QLatin1Char(' ') + row.id, depth + 1);
      }
      restored.push_back(std::move(row.value));
    }
    *listed = std::move(restored);
  }
}

ZymRecordList LocalDbRecordReader::build(const ZymItemType& type, const QString& tableName,
                                         std::vector<LocalDbRecord> records) const {
  ZymDataClient& client = ZymDataClient::client();
  const ZymFieldList& fields = client.getFieldList(type);
  ZymRecordList items;
  items.reserve(records.size());
  for (LocalDbRecord& record : records) {
    const QString owner = tableName + QLatin1Char(' ') + record.id;
    try {
      restoreTableParts(fields, record.value, owner, 0);
      ZymDataItemPtr item = client.getNewObject(type);
      item->fromJson(record.value);
      markLocal(*item);
      items.push_back(std::move(item));
    } catch (const LocalDbError&) {
      throw;
    } catch (const std::exception& error) {
      note(QStringLiteral("local store: record %1 of table %2 does not make a record; skipped, "
                          "left stored (%3)")
               .arg(record.id, tableName, QString::fromUtf8(error.what())));
    }
  }
  return items;
}

}  // namespace zym
