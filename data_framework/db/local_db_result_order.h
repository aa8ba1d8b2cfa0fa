#pragma once

#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/records/zym_data_item.h"

namespace zym {

// Orders a local result by the parameters' sorting text and keeps the page they ask for
// ("Top" items skipped, at most "Count" kept), as the server does for its answers. Keys
// that name no field leave the order as stored; records equal on every key keep it too.
void sortAndPageLocalResult(ZymRecordList& items, const ZymDataRequestParams& params);

}  // namespace zym
