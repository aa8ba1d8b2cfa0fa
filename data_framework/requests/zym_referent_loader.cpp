#include "data_framework/requests/zym_referent_loader.h"

#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_field_usage.h"
#include "data_framework/requests/zym_data_request.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "platform/runtime/debug_print.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace zym {

namespace {

bool holdsEmptyGuid(const QString& text) {
  return text.contains(QLatin1String(kZymEmptyGuid), Qt::CaseInsensitive);
}

// Appends an id to the batch of its type (a new batch for a type not seen yet), once.
void addMissing(std::vector<ZymReferentBatch>& batches, const ZymItemType& type,
                const QString& id) {
  auto batch = std::find_if(batches.begin(), batches.end(),
                            [&](const ZymReferentBatch& b) { return b.type == type; });
  if (batch == batches.end()) batch = batches.insert(batches.end(), ZymReferentBatch{type, {}});
  if (!batch->ids.contains(id)) batch->ids.append(id);
}

void planTyped(const ZymRecordList& items, const ZymDataReferenceField& field,
               ZymReferentPlan& plan) {
  for (const ZymDataItemPtr& item : items) {
    if (ZymDataItemPtr referent = field.getReferent(*item, true)) {
      plan.found.push_back(std::move(referent));
      continue;
    }
    const QString id = item->getFieldValue(field.name()).toText();
    if (id.isEmpty() || holdsEmptyGuid(id)) continue;
    addMissing(plan.batches, field.referentType(), id);
  }
}

void planUntyped(const ZymRecordList& items, const ZymDataUntypedReferenceField& field,
                 ZymReferentPlan& plan) {
  const ZymDataClient& client = ZymDataClient::client();
  for (const ZymDataItemPtr& item : items) {
    try {
      if (ZymDataItemPtr referent = field.getReferent(*item, true)) {
        // An id part that is empty reads as a new empty record: nothing to load below it.
        if (referent->isNotEmpty()) plan.found.push_back(std::move(referent));
        continue;
      }
    } catch (const std::exception&) {
      continue;  // a type part that names no registered type
    }
    const QStringList parts = item->getFieldValue(field.name()).toText().split(QLatin1Char('.'));
    if (parts.size() != 2 || parts[0].isEmpty() || holdsEmptyGuid(parts[0])) continue;
    if (!client.isRegisteredByServerName(parts[1])) continue;
    addMissing(plan.batches, client.getTypeByServerName(parts[1]), parts[0]);
  }
}

// The records of the list grouped by runtime type, in order of first appearance.
std::vector<ZymRecordList> groupByType(const ZymRecordList& records) {
  std::vector<ZymRecordList> groups;
  std::vector<ZymItemType> types;
  for (const ZymDataItemPtr& record : records) {
    const ZymItemType type = record->itemType();
    const auto found = std::find(types.begin(), types.end(), type);
    if (found == types.end()) {
      types.push_back(type);
      groups.push_back({record});
    } else {
      groups[static_cast<std::size_t>(found - types.begin())].push_back(record);
    }
  }
  return groups;
}

ZymDataRequestParams idFilter(const ZymItemType& type, const QStringList& ids, bool readDetached) {
  ZymDataItemPtr prototype = ZymDataClient::client().getNewObject(type);
  ZymCompare compare;
  compare.add(prototype->primaryKeyField(), ZymCompareValue(ids), ZymComparisonOperator::In);
  ZymDataRequestParams params({.readDetached = readDetached, .compare = std::move(compare)});
  return params;
}

[[nodiscard]] QCoro::Task<ZymRecordList> fetchBatch(ZymReferentBatch batch,
                                                    ZymReferentLoadOptions options) {
  ZymDataRequest request(batch.type, options.storageType);
  ZymDataRequestParams params = idFilter(batch.type, batch.ids, options.readDetached);
  ZymRequestItemsOptions requestOptions{.loadReference = QStringList{}};
  auto reading = request.requestItems(std::move(params), std::move(requestOptions));
  ZymRecordList items = co_await std::move(reading);
  co_return items;
}

// On local storage the rows of a table part are records of the store: they are read again
// so that their own referents load with them.
[[nodiscard]] QCoro::Task<> reloadLocalRows(ZymDataItemPtr item, QString fieldName,
                                            ZymReferentLoadOptions options) {
  const ZymRecordListPtr rows = item->getFieldValue(fieldName).recordList();
  if (!rows || rows->empty()) co_return;
  QStringList ids;
  for (const ZymDataItemPtr& row : *rows) ids.append(row->id());
  const ZymItemType rowType = rows->front()->itemType();
  ZymDataRequest request(rowType, ZymDataStorageType::local);
  ZymDataRequestParams params = idFilter(rowType, ids, options.readDetached);
  ZymRequestItemsOptions requestOptions;
  auto reading = request.requestItems(std::move(params), std::move(requestOptions));
  const ZymRecordList stored = co_await std::move(reading);
  for (const ZymDataItemPtr& storedRow : stored) {
    for (const ZymDataItemPtr& row : *rows) {
      if (row != storedRow && row->id() == storedRow->id()) {
        row->copyFieldValues(*storedRow);
        break;
      }
    }
  }
}

[[nodiscard]] QCoro::Task<> loadPath(ZymRecordList items, QStringList segments,
                                     ZymReferentLoadOptions options) {
  const ZymDataClient& client = ZymDataClient::client();
  const ZymDataBaseReferenceField* field =
      client.getReferentFieldByFullPath(items.front()->itemType(), segments.front());
  if (field == nullptr) co_return;

  ZymRecordList collected;
  switch (field->kind()) {
    case ZymFieldKind::reference:
    case ZymFieldKind::untypedReference: {
      ZymReferentPlan plan = planReferents(items, *field);
      collected = std::move(plan.found);
      for (ZymReferentBatch& batch : plan.batches) {
        auto fetching = fetchBatch(std::move(batch), options);
        const ZymRecordList fetched = co_await std::move(fetching);
        collected.insert(collected.end(), fetched.begin(), fetched.end());
      }
      break;
    }
    case ZymFieldKind::referenceList:
      for (const ZymDataItemPtr& item : items) {
        if (options.storageType == ZymDataStorageType::local) {
          auto reloading = reloadLocalRows(item, field->name(), options);
          co_await std::move(reloading);
        }
        const ZymRecordListPtr rows = item->getFieldValue(field->name()).recordList();
        if (rows) collected.insert(collected.end(), rows->begin(), rows->end());
      }
      break;
    default:
      co_return;
  }

  if (segments.size() < 2 || collected.empty()) co_return;
  const QStringList rest = segments.mid(1);
  for (ZymRecordList& group : groupByType(collected)) {
    auto loading = loadPath(std::move(group), rest, options);
    co_await std::move(loading);
  }
}

}  // namespace

ZymReferentPlan planReferents(const ZymRecordList& items, const ZymDataBaseReferenceField& field) {
  ZymReferentPlan plan;
  if (field.kind() == ZymFieldKind::untypedReference) {
    planUntyped(items, static_cast<const ZymDataUntypedReferenceField&>(field), plan);
  } else if (field.kind() == ZymFieldKind::reference) {
    planTyped(items, static_cast<const ZymDataReferenceField&>(field), plan);
  }
  return plan;
}

[[nodiscard]] QCoro::Task<> loadAllReferents(ZymRecordList items, std::optional<QStringList> paths,
                                             ZymReferentLoadOptions options) {
  if (items.empty() || !paths || paths->isEmpty()) co_return;
  const QString dataType = items.front()->typeName();
  for (const QString& path : *paths) {
    std::exception_ptr failure;
    try {
      QStringList segments = path.split(QLatin1Char('.'));
      auto loading = loadPath(items, std::move(segments), options);
      co_await std::move(loading);
    } catch (const ZymOperationCancelled&) {
      throw;
    } catch (...) {
      if (options.propagateFailures) throw;
      failure = std::current_exception();
    }
    if (failure) {
      runtime::debugPrint(QStringLiteral("[zym_data] ERROR LAR-375: dataType: ") + dataType +
                          QStringLiteral(", ") + zymFailureText(failure));
      co_return;
    }
  }
}

[[nodiscard]] QCoro::Task<> loadReferencesWithCache(ZymRecordList items, QStringList paths) {
  ZymReferentLoadOptions options{.propagateFailures = true};
  std::optional<QStringList> pathList = std::move(paths);
  auto loading = loadAllReferents(std::move(items), std::move(pathList), options);
  co_await std::move(loading);
}

[[nodiscard]] QCoro::Task<ZymDataItemPtr> getReferentAsync(std::shared_ptr<const ZymDataItem> owner,
                                                           QString fieldName) {
  const ZymDataField& field = owner->getField(fieldName);
  if (field.kind() != ZymFieldKind::reference && field.kind() != ZymFieldKind::untypedReference) {
    throw ZymDataException(
        QStringLiteral("getReferentAsync: field %1 is not a reference").arg(fieldName));
  }
  ZymFieldUsage::reportAsyncReferentDuringBuild(owner->typeName(), fieldName);

  ZymDataClient& client = ZymDataClient::client();
  ZymItemType type;
  QString id;
  if (field.kind() == ZymFieldKind::reference) {
    const auto& reference = static_cast<const ZymDataReferenceField&>(field);
    type = reference.referentType();
    id = owner->getFieldValue(fieldName).toText();
    if (id.isEmpty() || id == QLatin1String(kZymEmptyGuid)) co_return client.getNewObject(type);
    if (ZymDataItemPtr cached = reference.getReferent(*owner, true)) co_return cached;
  } else {
    const auto& reference = static_cast<const ZymDataUntypedReferenceField&>(field);
    if (ZymDataItemPtr referent = reference.getReferent(*owner, true)) co_return referent;
    const UntypedId parsed = UntypedId::parse(owner->getFieldValue(fieldName).toText());
    if (!parsed.type) co_return client.getNewObject(reference.realDefaultReferentType());
    type = parsed.type;
    id = parsed.id;
  }

  ZymDataItemPtr prototype = client.getNewObject(type);
  ZymCompare compare;
  compare.add(prototype->primaryKeyField(), id, ZymComparisonOperator::Equal);
  ZymDataRequest request(type, ZymDataStorageType::server);
  ZymDataRequestParams params({.compare = std::move(compare)});
  ZymRequestItemsOptions requestOptions{.loadReference = QStringList{}};
  auto reading = request.requestItems(std::move(params), std::move(requestOptions));
  const ZymRecordList items = co_await std::move(reading);
  if (ZymDataItemPtr cached = client.getItemsFromCache(type, id, true)) co_return cached;
  if (!items.empty()) co_return items.front();
  co_return client.getNewObject(type);
}

}  // namespace zym
