#pragma once

#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_item_type.h"
#include "data_framework/transport/zym_api_exception.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace zym {

// What one map answer of the object API holds, read completely before anything reaches the
// identity-map cache: a malformed part anywhere fails the whole answer and leaves the cache
// as it was.
struct ZymMapAnswer final {
  // The rows under "results" / "_results_" (empty when the answer has neither key).
  ZymRecordList results;
  // Whether the answer carried "resultsCount", and the count it gave (none when the value
  // was not a count).
  bool hasTotalCount = false;
  std::optional<std::int64_t> totalCount;
  // Every record of the answer, results and referenced records alike, grouped per answer
  // key in the answer's order: the order in which they are merged into the cache.
  std::vector<ZymRecordList> cacheGroups;

  // Merges the groups into the cache.
  void commitToCache() const;
};

// Turns answers of the object API into records of one type (subtypes included) and checks
// their shape. It never touches the cache; callers commit what it read.
class ZymAnswerReader final {
 public:
  // `url` only names the request in messages (may be empty).
  ZymAnswerReader(ZymItemType dataType, ZymDataStorageType storageType, QString url = {});

  // A list of row maps; each row becomes a record of the data type, or of the type its
  // extension type names. Throws the malformed-answer ZymApiException (code 3) for a row
  // that is not a map.
  [[nodiscard]] ZymRecordList readRows(const nlohmann::ordered_json& rows) const;

  // A map answer: results, total count and the referenced records under the other keys.
  // `filter` gives the needed fields and the reference paths whose referent types they
  // trim; none reads every field.
  [[nodiscard]] ZymMapAnswer readMap(const nlohmann::ordered_json& answer,
                                     const ZymDataRequestParams* filter) const;

  // The code-3 failure of an answer (or part of one) that has an unexpected shape.
  [[nodiscard]] ZymApiException malformed(const QString& detail,
                                          const nlohmann::ordered_json& answer) const;

  // "resultsCount": a one-element list reads its element, an integer stays, a text of a
  // decimal integer is read; anything else is no count.
  [[nodiscard]] static std::optional<std::int64_t> readCount(const nlohmann::ordered_json& value);

 private:
  [[nodiscard]] ZymDataItemPtr readRow(const nlohmann::ordered_json& row) const;
  [[nodiscard]] ZymRecordList readReferenced(const ZymItemType& type,
                                             const nlohmann::ordered_json& rows,
                                             const QString& key) const;
  [[nodiscard]] QString dataTypeName() const;

  ZymItemType dataType_;
  ZymDataStorageType storageType_;
  QString url_;
};

// The fields a partial read asked for, per record type. Built from the parameters'
// `neededFields`: plain names (and the first segment of dotted ones) for the result type,
// the last segment of dotted paths for the type the path walks to.
class ZymNeededFields final {
 public:
  ZymNeededFields(const ZymItemType& dataType, const ZymDataRequestParams& params);

  // The names wanted of the result type; none means every field.
  [[nodiscard]] const std::optional<QStringList>& resultFields() const { return resultFields_; }
  // The names wanted of a referenced type; none means every field.
  [[nodiscard]] std::optional<QStringList> fieldsOf(const ZymItemType& type) const;

  // Marks every field of the record's type that is not wanted (reference lists are always
  // wanted) as unrequested.
  static void trim(ZymDataItem& item, const QStringList& wanted);

  // The type a dotted path walks to through the type's reference fields: a typed reference
  // leads to its referent type, an untyped one to the base record type, a table part to its
  // row type; any other segment ends the walk with no type.
  [[nodiscard]] static ZymItemType walk(const ZymItemType& from, const QStringList& segments);

 private:
  std::optional<QStringList> resultFields_;
  std::vector<std::pair<ZymItemType, QStringList>> byType_;
};

}  // namespace zym
