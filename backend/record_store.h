#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>
#include <vector>

namespace backend {

// The server's records: one JSON map per type and id in SQLite, kept in the order they
// were first stored. A record keeps its place when it is replaced.
class RecordStore final {
 public:
  // An empty path keeps the records in memory.
  explicit RecordStore(const QString& databasePath);
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  void put(const QString& typeName, const QString& id, const nlohmann::ordered_json& record);
  [[nodiscard]] std::optional<nlohmann::ordered_json> find(const QString& typeName,
                                                           const QString& id) const;
  [[nodiscard]] std::vector<nlohmann::ordered_json> all(const QString& typeName) const;
  void clear();

 private:
  QString connectionName_;
};

}  // namespace backend
