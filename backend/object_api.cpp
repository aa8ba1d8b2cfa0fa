#include "backend/object_api.h"

#include "backend/compare_json_reader.h"
#include "backend/field_path_limits.h"
#include "backend/read_row.h"
#include "backend/record_filter.h"
#include "backend/record_sorting.h"
#include "backend/record_types.h"
#include "backend/reference_collector.h"
#include "backend/request_body.h"
#include "data_framework/query/zym_sorting.h"
#include "data_framework/records/guid.h"
#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_data_item.h"

#include <algorithm>

#include <QRegularExpression>

namespace backend {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kDocStateCreated = 0;
constexpr int kDocStateSaved = 1;
constexpr int kDocStateDeleted = 2;

// "/Api/<Type>" or "/Api/<Type>/<Action>"; the sign-in API has its own routes.
const QRegularExpression& objectPathPattern() {
  static const QRegularExpression pattern(
      QStringLiteral("^/Api/(?!Auth(?:/|$))([A-Za-z_][A-Za-z0-9_]*)(?:/(Post|Delete|Create))?$"));
  return pattern;
}

bool isDeleted(const Json& record) {
  const auto found = record.find("docState");
  return found != record.end() && *found == kDocStateDeleted;
}

// "Top" and "Count" travel as texts of digits; numbers are taken too.
int intParam(const Json& params, const char* key) {
  const auto found = params.find(key);
  if (found == params.end()) return 0;
  if (found->is_number_integer()) return found->get<int>();
  if (found->is_string()) return QString::fromStdString(found->get<std::string>()).toInt();
  return 0;
}

bool flagParam(const Json& params, const char* key) {
  const auto found = params.find(key);
  if (found == params.end()) return false;
  if (found->is_boolean()) return found->get<bool>();
  return found->is_string() && QString::fromStdString(found->get<std::string>())
                                       .compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

std::optional<QStringList> listParam(const Json& params, const char* key) {
  const auto found = params.find(key);
  if (found == params.end() || !found->is_array()) return std::nullopt;
  QStringList list;
  for (const Json& element : *found) {
    if (element.is_string()) list << QString::fromStdString(element.get<std::string>());
  }
  return list;
}

// The sorting text arrives JSON-encoded inside the JSON string ("\"name+\"").
QString sortingText(const Json& params) {
  const auto found = params.find("Sorting");
  if (found == params.end() || !found->is_string()) return {};
  const std::string raw = found->get<std::string>();
  const Json decoded = Json::parse(raw, nullptr, /*allow_exceptions=*/false);
  if (!decoded.is_discarded() && decoded.is_string()) {
    return QString::fromStdString(decoded.get<std::string>());
  }
  return QString::fromStdString(raw);
}

// Whether a posted value holds table-part rows: a table-part field of a registered type;
// for other types, any list of maps.
bool isTablePart(const zym::ZymDataItem* recordType, const std::string& name, const Json& value) {
  if (!value.is_array()) return false;
  if (recordType != nullptr) {
    const zym::ZymDataField* field = recordType->findField(QString::fromStdString(name));
    return field != nullptr && field->kind() == zym::ZymFieldKind::referenceList;
  }
  return std::all_of(value.begin(), value.end(), [](const Json& row) { return row.is_object(); });
}

// Table-part rows as the server keeps them: deleted rows gone, the others saved.
Json savedRows(const Json& value) {
  Json rows = Json::array();
  for (const Json& row : value) {
    if (!row.is_object() || isDeleted(row)) continue;
    Json kept = row;
    kept.erase("state");
    kept.erase("newTableLogic");
    kept["docState"] = kDocStateSaved;
    rows.push_back(std::move(kept));
  }
  return rows;
}

// Only the needed fields (their first segments), the primary key and the doc state.
Json trimmed(const Json& record, const QStringList& neededFields, const QString& primaryKey) {
  QSet<QString> keep{primaryKey, QStringLiteral("docState")};
  for (const QString& field : neededFields) {
    keep.insert(field.trimmed().section(QLatin1Char('.'), 0, 0).trimmed());
  }
  Json result = Json::object();
  for (auto it = record.begin(); it != record.end(); ++it) {
    if (keep.contains(QString::fromStdString(it.key()))) result[it.key()] = it.value();
  }
  return result;
}

void addReferents(Json& answer, const RecordStore& store, const QString& typeName,
                  const std::vector<Json>& records, const QStringList& paths) {
  if (paths.isEmpty() || !record_types::prototype(typeName)) return;
  std::vector<zym::ZymDataItemPtr> typed;
  typed.reserve(records.size());
  for (const Json& record : records) typed.push_back(record_types::makeRecord(typeName, record));
  ReferenceCollector collector(store);
  collector.collect(typed, paths);
  collector.writeTo(answer);
}

// The keys of a sorting text, each within the path bounds.
std::optional<QString> readSorting(const Json& params, zym::ZymSorting& sorting) {
  sorting.addStringParams(sortingText(params));
  QStringList keys;
  for (const zym::ZymSortingParam& param : sorting.params()) keys << param.name;
  return checkFieldPaths(keys, QStringLiteral("Sorting"));
}

Json listOf(const std::vector<Json>& records) {
  Json list = Json::array();
  for (const Json& record : records) list.push_back(record);
  return list;
}

}  // namespace

bool ObjectApi::isObjectPath(const QString& path) {
  return objectPathPattern().match(path).hasMatch();
}

BackendReply ObjectApi::handle(const ReceivedRequest& request, const RowScope& scope) {
  const QRegularExpressionMatch match = objectPathPattern().match(request.path);
  if (!match.hasMatch()) {
    return BackendReply::error(
        404,
        QStringLiteral("No route %1 %2").arg(QString::fromLatin1(request.method), request.path));
  }
  // Every call of the object API is a POST, reads included (the filter is the body).
  if (request.method != "POST") return BackendReply::methodNotAllowed(request, "POST");
  const QString typeName = record_types::typeNameOfEndpoint(match.captured(1));
  const QString action = match.captured(2);
  try {
    if (action.isEmpty()) return read(typeName, request, scope);
    if (action == QLatin1String("Post")) return post(typeName, request);
    if (action == QLatin1String("Delete")) return remove(typeName, request);
    return create(typeName);
  } catch (const CompareJsonError& error) {
    return BackendReply::error(400, QString::fromUtf8(error.what()));
  } catch (const zym::ZymFilterTypeError& error) {
    return BackendReply::error(400, QString::fromUtf8(error.what()));
  }
}

QString ObjectApi::putRecord(const QString& typeName, Json record) {
  const QString primaryKey = record_types::primaryKeyField(typeName);
  QString id = record_types::idOf(record, primaryKey);
  if (id.isEmpty() || id == QLatin1String(zym::kZymEmptyGuid)) {
    id = zym::Guid::newGuid();
    record[primaryKey.toStdString()] = id.toStdString();
  }
  store_.put(typeName, id, record);
  return id;
}

void ObjectApi::setCreateTemplate(const QString& typeName, const Json& fields) {
  createTemplates_.insert(typeName, fields);
}

BackendReply ObjectApi::read(const QString& typeName, const ReceivedRequest& request,
                             const RowScope& scope) const {
  RequestBody body = readRequestBody(request.body);
  if (!body.ok()) return BackendReply::error(400, body.error);
  if (body.json.is_null()) body.json = Json::object();
  const Json& params = body.json;
  if (!params.is_object()) {
    return BackendReply::error(400, QStringLiteral("The request parameters must be a map"));
  }
  const QStringList referencePaths = listParam(params, "ReadReferences").value_or(QStringList{});
  if (const auto refused = checkFieldPaths(referencePaths, QStringLiteral("ReadReferences"))) {
    return BackendReply::error(400, *refused);
  }
  zym::ZymSorting sorting;
  if (const auto refused = readSorting(params, sorting)) return BackendReply::error(400, *refused);
  const zym::ZymDataItemPtr recordType = record_types::prototype(typeName);
  const auto compareJson = params.find("Compare");
  const bool filtered = compareJson != params.end() && !compareJson->is_null();
  if (filtered && !recordType) {
    return BackendReply::error(
        400, QStringLiteral("Type %1 is not registered on this server, so it cannot be filtered")
                 .arg(typeName));
  }

  const bool showDeleted = flagParam(params, "ShowDeletedObjects");
  std::vector<ReadRow> rows;
  for (Json& json : store_.all(typeName)) {
    if (!showDeleted && isDeleted(json)) continue;
    if (scope && !scope(json)) continue;
    zym::ZymDataItemPtr record = recordType ? record_types::makeRecord(typeName, json) : nullptr;
    rows.push_back({std::move(json), std::move(record)});
  }
  if (filtered) {
    const zym::ZymCompare filter = RecordFilter(store_).resolvePaths(
        readCompareJson(*compareJson, recordType.get()), *recordType);
    std::erase_if(rows, [&](const ReadRow& row) { return !filter.isValid(*row.record); });
  }
  sortRows(rows, sorting, store_);

  const int total = static_cast<int>(rows.size());
  const int skip = std::clamp(intParam(params, "Top"), 0, total);
  const int count = intParam(params, "Count");
  const int end = count > 0 ? std::min(total, skip + count) : total;

  const QString primaryKey = record_types::primaryKeyField(typeName);
  const std::optional<QStringList> neededFields = listParam(params, "NeededFields");
  std::vector<Json> page;
  for (int i = skip; i < end; ++i) {
    page.push_back(neededFields && !neededFields->isEmpty()
                       ? trimmed(rows[i].json, *neededFields, primaryKey)
                       : rows[i].json);
  }
  Json answer = {{"results", listOf(page)}};
  if (!flagParam(params, "SkipTotalCount")) answer["resultsCount"] = std::to_string(total);
  std::vector<Json> full;
  for (int i = skip; i < end; ++i) full.push_back(rows[i].json);
  addReferents(answer, store_, typeName, full, referencePaths);
  return BackendReply::json(answer);
}

BackendReply ObjectApi::post(const QString& typeName, const ReceivedRequest& request) {
  const RequestBody parsed = readRequestBody(request.body);
  if (!parsed.ok()) return BackendReply::error(400, parsed.error);
  const Json& body = parsed.json;
  if (!body.is_array())
    return BackendReply::error(400, QStringLiteral("A list of records expected"));
  const QStringList referencePaths =
      request.query.allQueryItemValues(QStringLiteral("ReadReferences"), QUrl::FullyDecoded);
  if (const auto refused = checkFieldPaths(referencePaths, QStringLiteral("ReadReferences"))) {
    return BackendReply::error(400, *refused);
  }
  const QString primaryKey = record_types::primaryKeyField(typeName);
  const std::string key = primaryKey.toStdString();
  const zym::ZymDataItemPtr recordType = record_types::prototype(typeName);
  std::vector<Json> saved;
  for (const Json& posted : body) {
    if (!posted.is_object())
      return BackendReply::error(400, QStringLiteral("A record is not a map"));
    QString id = record_types::idOf(posted, primaryKey);
    if (id.isEmpty() || id == QLatin1String(zym::kZymEmptyGuid)) id = zym::Guid::newGuid();
    Json merged = store_.find(typeName, id).value_or(Json::object());
    for (auto it = posted.begin(); it != posted.end(); ++it) {
      if (it.key() == "state" || it.key() == "newTableLogic") continue;
      merged[it.key()] =
          isTablePart(recordType.get(), it.key(), it.value()) ? savedRows(it.value()) : it.value();
    }
    merged[key] = id.toStdString();
    merged["docState"] = isDeleted(posted) ? kDocStateDeleted : kDocStateSaved;
    store_.put(typeName, id, merged);
    saved.push_back(std::move(merged));
  }
  Json answer = {{"results", listOf(saved)}};
  addReferents(answer, store_, typeName, saved, referencePaths);
  return BackendReply::json(answer);
}

BackendReply ObjectApi::remove(const QString& typeName, const ReceivedRequest& request) {
  const RequestBody parsed = readRequestBody(request.body);
  if (!parsed.ok()) return BackendReply::error(400, parsed.error);
  const Json& body = parsed.json;
  if (!body.is_array()) return BackendReply::error(400, QStringLiteral("A list of keys expected"));
  const QString primaryKey = record_types::primaryKeyField(typeName);
  for (const Json& key : body) {
    const QString id = record_types::idOf(key, primaryKey);
    std::optional<Json> stored = store_.find(typeName, id);
    if (!stored) continue;
    (*stored)["docState"] = kDocStateDeleted;
    store_.put(typeName, id, *stored);
  }
  return BackendReply::json(Json::object());
}

BackendReply ObjectApi::create(const QString& typeName) const {
  Json record = createTemplates_.value(typeName, Json::object());
  record[record_types::primaryKeyField(typeName).toStdString()] =
      zym::Guid::newGuid().toStdString();
  record["docState"] = kDocStateCreated;
  return BackendReply::json({{"results", Json::array({record})}});
}

}  // namespace backend
