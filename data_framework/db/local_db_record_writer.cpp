#include "data_framework/db/local_db_record_writer.h"

#include "data_framework/records/guid.h"
#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_data_field.h"

#include <QSet>

#include <vector>

namespace zym {

namespace {

QStringList storedIds(const std::optional<nlohmann::ordered_json>& record, const std::string& key) {
  QStringList ids;
  if (!record) {
    return ids;
  }
  const auto listed = record->find(key);
  if (listed == record->end() || !listed->is_array()) {
    return ids;
  }
  for (const auto& element : *listed) {
    if (element.is_string()) {
      ids.append(QString::fromStdString(element.get<std::string>()));
    }
  }
  return ids;
}

struct PendingRows {
  LocalDbTable table;
  ZymRecordList rows;
};

}  // namespace

void LocalDbRecordWriter::write(const LocalDbTable& table, const ZymRecordList& items,
                                int depth) const {
  if (depth >= kLocalDbMaxNesting) {
    throw ZymDataException(
        QStringLiteral("local store: table parts of %1 nest too deep (a row contains itself?)")
            .arg(table.name()));
  }
  for (const ZymDataItemPtr& item : items) {
    if (!item) {
      continue;
    }
    if (item->isEmpty()) {
      item->setId(Guid::newGuid());
    }
    item->setState(ZymDataItemState::fill);
    const QString id = item->id();
    const auto parts = localDbTableParts(item->fieldList());
    std::optional<nlohmann::ordered_json> previous;
    if (!parts.empty()) {
      previous = table.read(id);
    }

    auto map = nlohmann::ordered_json::object();
    std::vector<PendingRows> pending;
    const ZymFieldValues& values = item->fieldValues();
    for (const auto& field : item->fieldList()) {
      const ZymValue* stored = values.find(*field);
      if (field->kind() != ZymFieldKind::referenceList) {
        if (stored) {
          map[field->utf8Name()] = field->convertToJson(*stored);
        }
        continue;
      }
      const auto& part = static_cast<const ZymDataReferenceListField&>(*field);
      const ZymRecordListPtr list = stored ? stored->recordList() : nullptr;
      if (!list && !item->isTableLoaded(part.name())) {
        // Never loaded into this record: the stored rows are not this write's to drop.
        if (previous && previous->contains(part.utf8Name())) {
          map[part.utf8Name()] = (*previous)[part.utf8Name()];
        }
        continue;
      }
      const LocalDbTable rowTable = tableOf_(localDbTableName(part.referentType()));
      ZymRecordList rows;
      auto ids = nlohmann::ordered_json::array();
      QSet<QString> kept;
      if (list) {
        for (const ZymDataItemPtr& row : *list) {
          // A row marked deleted leaves the table part; its stored record goes below.
          if (!row || row->docState() == ZymDataItemDocState::deleted) {
            continue;
          }
          if (row->isEmpty()) {
            row->setId(Guid::newGuid());
          }
          if (row->findField(QStringLiteral("ownerId")) != nullptr) {
            row->setOwnerId(ZymValue(id));
          }
          kept.insert(row->id());
          ids.push_back(row->id().toStdString());
          rows.push_back(row);
        }
      }
      map[part.utf8Name()] = std::move(ids);
      QStringList dropped;
      for (const QString& old : storedIds(previous, part.utf8Name())) {
        if (!kept.contains(old)) {
          dropped.append(old);
        }
      }
      // A row that is stored but unreadable was never shown, so it was not removed by
      // anyone: it stays for repair.
      if (!dropped.isEmpty()) {
        rowTable.remove(rowTable.readableIds(dropped));
      }
      if (!rows.empty()) {
        pending.push_back({rowTable, std::move(rows)});
      }
    }
    // As in the record's own JSON: a row of an extension type comes back as that type.
    if (item->isExtensible() && !item->extensionTypeField().isEmpty()) {
      map[item->extensionTypeField().toStdString()] = item->typeName().toStdString();
    }
    table.write(id, map);
    for (const PendingRows& rows : pending) {
      write(rows.table, rows.rows, depth + 1);
    }
  }
}

}  // namespace zym
