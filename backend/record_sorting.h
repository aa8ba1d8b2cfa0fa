#pragma once

#include "backend/read_row.h"
#include "backend/record_store.h"

#include "data_framework/query/zym_sorting.h"

#include <vector>

namespace backend {

// Sorts rows stably by sorting keys (the text "date-,name+"). Keys of typed records are their
// field values (dates as instants, numbers by value, texts ignoring case first); a dotted
// key reads through the stored referents. Unset values come first in ascending order.
void sortRows(std::vector<ReadRow>& rows, const zym::ZymSorting& sorting, const RecordStore& store);

}  // namespace backend
