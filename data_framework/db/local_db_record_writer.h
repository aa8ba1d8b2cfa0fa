#pragma once

#include "data_framework/db/local_db_table.h"
#include "data_framework/db/local_db_types.h"
#include "data_framework/records/zym_data_item.h"

#include <utility>

namespace zym {

// Writes records with their table parts: a record's map holds its set fields in their JSON
// form, a table part as the ids of its rows, and the rows go, the same way, into the row
// type's table. Run it inside one transaction so that a record and its rows land together.
class LocalDbRecordWriter final {
 public:
  explicit LocalDbRecordWriter(LocalDbTableOf tableOf) : tableOf_(std::move(tableOf)) {}

  // Gives records without id a new one and sets every record's state to fill.
  void write(const LocalDbTable& table, const ZymRecordList& items) const {
    write(table, items, 0);
  }

 private:
  void write(const LocalDbTable& table, const ZymRecordList& items, int depth) const;

  LocalDbTableOf tableOf_;
};

}  // namespace zym
