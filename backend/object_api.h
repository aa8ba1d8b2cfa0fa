#pragma once

#include "backend/local_backend.h"
#include "backend/record_store.h"

#include <nlohmann/json.hpp>

#include <QHash>

#include <QString>
#include <functional>

#include <optional>

namespace backend {

// The object API over the record store:
//   "/Api/<Type>"         reads: filter, sorting, Top/Count, SkipTotalCount, NeededFields,
//                         ShowDeletedObjects, and the referents of ReadReferences;
//   "/Api/<Type>/Post"    saves a list of records (fields merged into the stored record,
//                         deleted table-part rows dropped) and answers them;
//   "/Api/<Type>/Delete"  marks the listed records deleted (docState 2);
//   "/Api/<Type>/Create"  answers a new record prepared from the type's create template.
// A read answers {"results": [...], "resultsCount": "<n>", "<type>": [referents]...}.
class ObjectApi final {
 public:
  explicit ObjectApi(RecordStore& store) : store_(store) {}

  // Whether a path belongs to the object API.
  [[nodiscard]] static bool isObjectPath(const QString& path);
  // Which stored rows a read may see (all when empty).
  using RowScope = std::function<bool(const nlohmann::ordered_json& row)>;
  [[nodiscard]] BackendReply handle(const ReceivedRequest& request, const RowScope& scope = {});

  // Stores a record as given; a record without an id gets a new one. Returns the id.
  QString putRecord(const QString& typeName, nlohmann::ordered_json record);
  void setCreateTemplate(const QString& typeName, const nlohmann::ordered_json& fields);

 private:
  [[nodiscard]] BackendReply read(const QString& typeName, const ReceivedRequest& request,
                                  const RowScope& scope) const;
  [[nodiscard]] BackendReply post(const QString& typeName, const ReceivedRequest& request);
  [[nodiscard]] BackendReply remove(const QString& typeName, const ReceivedRequest& request);
  [[nodiscard]] BackendReply create(const QString& typeName) const;

  RecordStore& store_;
  QHash<QString, nlohmann::ordered_json> createTemplates_;
};

}  // namespace backend
