#pragma once

#include "data_framework/db/local_db_collection.h"
#include "data_framework/db/local_db_types.h"
#include "data_framework/records/zym_data_item.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <utility>
#include <vector>

namespace zym {

// Turns stored maps back into records: each table part's id list is replaced by the rows
// stored in the row type's table (rows of rows too), the record is filled from the map and
// it and all its rows are marked local.
//
// Data problems never cost other records: a record whose map does not make a record is left
// out with a debug line, a table part whose row type is not registered is left unloaded
// with a debug line, and neither is changed in the store. Storage failures pass on.
class LocalDbRecordReader final {
 public:
  explicit LocalDbRecordReader(LocalDbTableOf tableOf) : tableOf_(std::move(tableOf)) {}

  [[nodiscard]] ZymRecordList build(const ZymItemType& type, const QString& tableName,
                                    std::vector<LocalDbRecord> records) const;

 private:
  void restoreTableParts(const ZymFieldList& fields, nlohmann::ordered_json& map,
                         const QString& owner, int depth) const;

  LocalDbTableOf tableOf_;
};

// Marks a record and every row of its table parts as kept in the local store.
void markLocal(ZymDataItem& item);

}  // namespace zym
