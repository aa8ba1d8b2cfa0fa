#include "data_framework/db/zym_local_db.h"

#include "data_framework/db/local_db_record_reader.h"
#include "data_framework/db/local_db_record_writer.h"
#include "data_framework/db/local_db_result_order.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_exception.h"
#include "platform/runtime/context_slots.h"
#include "platform/runtime/debug_print.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace zym {

namespace {

void note(const QString& text) { runtime::debugPrint(QStringLiteral("[zym_data] ") + text); }

// The store of the current data context, made on first use. The default context is never
// destroyed, so the program's store is not either: Qt's registry of SQL connections may be
// gone by the time static destructors run, and every write is on disk already.
struct LocalDbSlot {
  std::unique_ptr<ZymLocalDb> store;
};

}  // namespace

ZymLocalDb& ZymLocalDb::instance() {
  LocalDbSlot& slot = runtime::ContextSlots::current().get<LocalDbSlot>();
  if (!slot.store) slot.store = std::make_unique<ZymLocalDb>();
  return *slot.store;
}

ZymLocalDb::ZymLocalDb(LocalDbOptions options) : storage_(std::move(options)) {}

QCoro::Task<> ZymLocalDb::init(QStringList extraTableNames) {
  QStringList names = ZymDataClient::client().getAllRegisteredServerNames();
  names += extraTableNames;
  storage_.open(QString::fromLatin1(kDatabaseName), names);
  co_return;
}

LocalDbTable ZymLocalDb::tableOf(const QString& typeName) {
  const auto& collection = storage_.collection();
  if (collection && !collection->hasTable(typeName) &&
      ZymDataClient::client().isRegisteredByServerName(typeName)) {
    storage_.addTableNames({typeName});
  }
  return storage_.table(typeName);
}

QCoro::Task<LocalDbTable> ZymLocalDb::getTable(QString typeName) {
  co_return co_await storage_.withRepair<LocalDbTable>(
      [this, &typeName] { return tableOf(typeName); }, WhenRepairFails::rethrow);
}

ZymRecordList ZymLocalDb::readItems(const ZymDataItem& prototype,
                                    const ZymDataRequestParams& params) {
  const QString tableName = prototype.typeName();
  const LocalDbTable table = tableOf(tableName);
  const ZymCompare& filter = params.compare();
  // Only where the filter bounds the primary key (never for NotIn, nor an Or with an
  // unbounded branch) does the read narrow to those ids.
  const std::optional<QStringList> ids = filter.primaryKeyCandidates(prototype.primaryKeyField());
  std::vector<LocalDbRecord> records = ids ? table.read(*ids) : table.readAll();

  const LocalDbRecordReader reader([this](const QString& name) { return tableOf(name); });
  ZymRecordList items = reader.build(prototype.itemType(), tableName, std::move(records));
  if (filter.isNotEmpty()) {
    std::erase_if(items, [&](const ZymDataItemPtr& item) { return !filter.isValid(*item); });
  }
  sortAndPageLocalResult(items, params);
  return items;
}

QCoro::Task<ZymRecordList> ZymLocalDb::requestItems(ZymDataItemPtr prototype,
                                                    ZymDataRequestParams params) {
  if (!prototype) {
    throw ZymDataException(QStringLiteral("local store: requestItems without a prototype"));
  }
  if (!storage_.isAvailable()) {
    co_return ZymRecordList();
  }
  ZymRecordList items = co_await storage_.withRepair<ZymRecordList>(
      [this, &prototype, &params] { return readItems(*prototype, params); },
      WhenRepairFails::giveDefault);
  if (!params.readDetached()) {
    ZymDataClient::client().addItemsToCache(items);
  }
  co_return items;
}

namespace {

// The items grouped by their type's table, each group in the order given, the groups in the
// order of their first item.
std::vector<std::pair<QString, ZymRecordList>> byType(const ZymRecordList& items) {
  std::vector<std::pair<QString, ZymRecordList>> groups;
  for (const ZymDataItemPtr& item : items) {
    const QString type = item->typeName();
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&type](const auto& entry) { return entry.first == type; });
    if (group == groups.end()) {
      groups.emplace_back(type, ZymRecordList());
      group = std::prev(groups.end());
    }
    group->second.push_back(item);
  }
  return groups;
}

}  // namespace

void ZymLocalDb::requireWritable(const ZymRecordList& items, const char* what) const {
  if (storage_.isAvailable()) {
    return;
  }
  const QString text = QStringLiteral("local store: off; %1 record(s) of %2 not %3")
                           .arg(items.size())
                           .arg(items.front()->typeName(), QString::fromLatin1(what));
  note(text);
  throw LocalDbError(text);
}

void ZymLocalDb::writeItems(const ZymRecordList& items) {
  const auto groups = byType(items);
  // Every table of the store is in one collection: one transaction takes all groups.
  const LocalDbTable first = tableOf(groups.front().first);
  const LocalDbRecordWriter writer([this](const QString& name) { return tableOf(name); });
  first.collection()->transaction([&] {
    for (const auto& [type, group] : groups) {
      writer.write(tableOf(type), group);
    }
  });
}

QCoro::Task<> ZymLocalDb::postItems(ZymRecordList items) {
  std::erase(items, nullptr);
  if (items.empty()) {
    co_return;
  }
  requireWritable(items, "written");
  co_await storage_.withRepair<void>([this, &items] { writeItems(items); },
                                     WhenRepairFails::rethrow);
  ZymDataClient::client().addItemsToCache(items);
}

void ZymLocalDb::removeItems(const ZymRecordList& items) {
  const auto groups = byType(items);
  const LocalDbTable first = tableOf(groups.front().first);
  first.collection()->transaction([&] {
    for (const auto& [type, group] : groups) {
      QStringList ids;
      for (const ZymDataItemPtr& item : group) {
        if (const QString id = item->id(); !id.isEmpty()) {
          ids.append(id);
        }
      }
      if (!ids.isEmpty()) {
        tableOf(type).remove(ids);
      }
    }
  });
}

QCoro::Task<> ZymLocalDb::deleteItems(ZymRecordList items) {
  std::erase_if(items, [](const ZymDataItemPtr& item) { return !item || item->id().isEmpty(); });
  if (items.empty()) {
    co_return;
  }
  requireWritable(items, "deleted");
  co_await storage_.withRepair<void>([this, &items] { removeItems(items); },
                                     WhenRepairFails::rethrow);
}

}  // namespace zym
