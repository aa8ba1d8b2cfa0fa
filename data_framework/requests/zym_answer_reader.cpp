#include "data_framework/requests/zym_answer_reader.h"

#include "data_framework/records/zym_data_client.h"
#include "data_framework/transport/zym_malformed_answer.h"
#include "platform/runtime/debug_print.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace zym {

namespace {

void note(const QString& text) { runtime::debugPrint(QStringLiteral("[zym_data] ") + text); }

QString fromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool isResultsKey(const std::string& key) { return key == "_results_" || key == "results"; }

}  // namespace

// ---- ZymMapAnswer ---------------------------------------------------------------------------

void ZymMapAnswer::commitToCache() const {
  for (const ZymRecordList& group : cacheGroups) ZymDataClient::client().addItemsToCache(group);
}

// ---- ZymAnswerReader ------------------------------------------------------------------------

ZymAnswerReader::ZymAnswerReader(ZymItemType dataType, ZymDataStorageType storageType, QString url)
    : dataType_(dataType), storageType_(storageType), url_(std::move(url)) {}

QString ZymAnswerReader::dataTypeName() const {
  const ZymDataClient& client = ZymDataClient::client();
  return client.isRegistered(dataType_) ? client.getNewObject(dataType_)->typeName()
                                        : dataType_.name();
}

ZymApiException ZymAnswerReader::malformed(const QString& detail,
                                           const nlohmann::ordered_json& answer) const {
  return ZymMalformedAnswer::error(detail, {.url = url_, .dataTypeName = dataTypeName()}, answer);
}

std::optional<std::int64_t> ZymAnswerReader::readCount(const nlohmann::ordered_json& value) {
  if (value.is_array()) {
    if (value.size() != 1) return std::nullopt;
    return readCount(value.front());
  }
  if (value.is_number_integer() || value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_string()) {
    bool ok = false;
    const qlonglong count = fromUtf8(value.get_ref<const std::string&>()).trimmed().toLongLong(&ok);
    if (ok) return count;
  }
  return std::nullopt;
}

ZymDataItemPtr ZymAnswerReader::readRow(const nlohmann::ordered_json& row) const {
  ZymDataClient& client = ZymDataClient::client();
  ZymDataItemPtr item = client.getNewObject(dataType_);
  item->fromJson(row);
  if (item->isExtensible()) {
    const QString extensionField = item->extensionTypeField();
    const QString extension =
        extensionField.isEmpty() ? QString() : item->getFieldValue(extensionField, true).toText();
    if (!extension.isEmpty() && extension != item->typeName()) {
      if (client.isRegisteredByServerName(extension)) {
        ZymDataItemPtr extended = client.getNewObject(client.getTypeByServerName(extension));
        extended->fromJson(row);
        item = std::move(extended);
      } else {
        note(QStringLiteral("Unknown type ") + extension);
      }
    }
  }
  item->setReadFromServer(storageType_ == ZymDataStorageType::server);
  return item;
}

ZymRecordList ZymAnswerReader::readRows(const nlohmann::ordered_json& rows) const {
  if (!rows.is_array()) throw malformed(QStringLiteral("Ожидался массив объектов."), rows);
  // Shape first: a bad element fails the answer before any row is read.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].is_object()) {
      throw malformed(QStringLiteral("Элемент [%1] массива — не объект.").arg(i), rows[i]);
    }
  }
  ZymRecordList items;
  items.reserve(rows.size());
  for (const auto& row : rows) items.push_back(readRow(row));
  return items;
}

ZymRecordList ZymAnswerReader::readReferenced(const ZymItemType& type,
                                              const nlohmann::ordered_json& rows,
                                              const QString& key) const {
  if (!rows.is_array()) {
    throw malformed(QStringLiteral("Значение \"%1\" — не массив.").arg(key), rows);
  }
  ZymRecordList items;
  items.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].is_object()) {
      throw malformed(QStringLiteral("Элемент [%1] массива \"%2\" — не объект.").arg(i).arg(key),
                      rows[i]);
    }
    ZymDataItemPtr item = ZymDataClient::client().getNewObject(type);
    item->fromJson(rows[i]);
    item->setState(ZymDataItemState::fill);
    items.push_back(std::move(item));
  }
  return items;
}

ZymMapAnswer ZymAnswerReader::readMap(const nlohmann::ordered_json& answer,
                                      const ZymDataRequestParams* filter) const {
  if (!answer.is_object()) throw malformed(QStringLiteral("Ожидался объект."), answer);
  std::optional<ZymNeededFields> needed;
  if (filter != nullptr) needed.emplace(dataType_, *filter);

  ZymDataClient& client = ZymDataClient::client();
  ZymMapAnswer out;
  int resultsGroup = -1;
  for (auto it = answer.begin(); it != answer.end(); ++it) {
    const std::string& key = it.key();
    if (isResultsKey(key)) {
      if (!it.value().is_array()) {
        throw malformed(QStringLiteral("Значение \"%1\" — не массив.").arg(fromUtf8(key)),
                        it.value());
      }
      ZymRecordList results = readRows(it.value());
      if (needed && needed->resultFields() && !results.empty()) {
        for (const ZymDataItemPtr& item : results) {
          ZymNeededFields::trim(*item, *needed->resultFields());
        }
      }
      // A later results key replaces an earlier one, in the cache order as well.
      if (resultsGroup >= 0) out.cacheGroups[resultsGroup].clear();
      resultsGroup = static_cast<int>(out.cacheGroups.size());
      out.cacheGroups.push_back(results);
      out.results = std::move(results);
      continue;
    }
    if (key == "resultsCount") {
      out.hasTotalCount = true;
      out.totalCount = readCount(it.value());
      continue;
    }
    QString serverName = fromUtf8(key);
    if (!serverName.isEmpty()) serverName[0] = serverName[0].toUpper();
    if (!client.isRegisteredByServerName(serverName)) {
      note(QStringLiteral("ERROR: ") + dataTypeName() + QStringLiteral(".") + serverName +
           QStringLiteral(" not found"));
      continue;
    }
    const ZymItemType type = client.getTypeByServerName(serverName);
    ZymRecordList referenced = readReferenced(type, it.value(), fromUtf8(key));
    if (needed) {
      if (const std::optional<QStringList> wanted = needed->fieldsOf(type)) {
        for (const ZymDataItemPtr& item : referenced) ZymNeededFields::trim(*item, *wanted);
      }
    }
    out.cacheGroups.push_back(std::move(referenced));
  }
  return out;
}

// ---- ZymNeededFields ----------------------------------------------------------------------

ZymItemType ZymNeededFields::walk(const ZymItemType& from, const QStringList& segments) {
  ZymDataClient& client = ZymDataClient::client();
  ZymItemType current = from;
  for (const QString& segment : segments) {
    if (!client.isRegistered(current)) return {};
    const ZymDataField* field = client.getFieldList(current).find(segment);
    if (field == nullptr) return {};
    switch (field->kind()) {
      case ZymFieldKind::reference:
      case ZymFieldKind::referenceList:
        current = static_cast<const ZymDataBaseReferenceField*>(field)->referentType();
        break;
      case ZymFieldKind::untypedReference:
        current = ZymItemType::of<ZymDataItem>();
        break;
      default:
        return {};
    }
  }
  return current;
}

ZymNeededFields::ZymNeededFields(const ZymItemType& dataType, const ZymDataRequestParams& params) {
  const std::optional<QStringList>& needed = params.neededFields();
  if (!needed || needed->isEmpty()) return;

  QStringList own;
  for (const QString& entry : *needed) {
    const QString trimmed = entry.trimmed();
    const QString first = trimmed.section(QLatin1Char('.'), 0, 0).trimmed();
    if (!trimmed.isEmpty() && !own.contains(trimmed)) own.append(trimmed);
    if (!first.isEmpty() && !own.contains(first)) own.append(first);
  }
  resultFields_ = own;

  for (const QString& entry : *needed) {
    const QStringList segments = entry.trimmed().split(QLatin1Char('.'));
    if (segments.size() < 2) continue;
    const ZymItemType type = walk(dataType, segments.mid(0, segments.size() - 1));
    if (!type) continue;
    auto found = std::find_if(byType_.begin(), byType_.end(),
                              [&](const auto& pair) { return pair.first == type; });
    if (found == byType_.end()) found = byType_.insert(byType_.end(), {type, QStringList{}});
    if (!found->second.contains(segments.last())) found->second.append(segments.last());
  }

  // A referent type reached by a reference path that names none of its fields is read whole.
  if (const std::optional<QStringList>& paths = params.referenceList()) {
    for (const QString& path : *paths) {
      const ZymItemType type = walk(dataType, path.split(QLatin1Char('.')));
      if (!type) continue;
      const QString prefix = path + QLatin1Char('.');
      const bool named = std::any_of(needed->begin(), needed->end(), [&](const QString& entry) {
        return entry.trimmed().startsWith(prefix);
      });
      if (named) continue;
      std::erase_if(byType_, [&](const auto& pair) { return pair.first == type; });
    }
  }
}

std::optional<QStringList> ZymNeededFields::fieldsOf(const ZymItemType& type) const {
  for (const auto& [known, fields] : byType_) {
    if (known == type) return fields;
  }
  return std::nullopt;
}

void ZymNeededFields::trim(ZymDataItem& item, const QStringList& wanted) {
  for (const auto& field : item.fieldList()) {
    if (field->kind() == ZymFieldKind::referenceList || wanted.contains(field->name())) continue;
    item.setFieldEmpty(field->name());
  }
}

}  // namespace zym
