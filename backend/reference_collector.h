#pragma once

#include "backend/record_store.h"
#include "data_framework/records/zym_data_item.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace backend {

// The referenced records a read answers beside its results: for each reference path, the
// stored referents of the records, segment by segment (table-part rows come with their
// owner and are walked through, not sent), each record once, grouped by server type in
// the order the types were met. Paths are expected within the bounds of
// field_path_limits.h; the object API refuses longer ones before collecting.
class ReferenceCollector final {
 public:
  explicit ReferenceCollector(const RecordStore& store) : store_(store) {}

  void collect(const std::vector<zym::ZymDataItemPtr>& records, const QStringList& paths);
  // Adds the groups to the answer map, each under the type name with a lower-case first
  // letter ("teamItem": [...]).
  void writeTo(nlohmann::ordered_json& answer) const;

 private:
  void collectPath(const std::vector<zym::ZymDataItemPtr>& records, const QStringList& segments);
  // The records one segment leads to from `records`, referents added to their groups.
  [[nodiscard]] std::vector<zym::ZymDataItemPtr> step(
      const std::vector<zym::ZymDataItemPtr>& records, const QString& segment);
  // The referent of a reference value, added to its group; null when not stored.
  zym::ZymDataItemPtr referent(const zym::ZymDataItemPtr& referentType, const QString& id);

  const RecordStore& store_;
  QStringList typeOrder_;
  QHash<QString, std::vector<nlohmann::ordered_json>> groups_;
  QHash<QString, QSet<QString>> seen_;
};

}  // namespace backend
