#pragma once

#include "data_framework/records/zym_data_item.h"

namespace zym {

// Folds the copies a post returned into a controller's list. For each returned record R:
// the posted record with R's id (if any) takes R's values and state fill; the list's record
// with R's id (if any) likewise; when the list has none, the posted record (or else R, in
// state fill) is appended. Returns the appended records in order; the caller sorts its list
// again only when something was appended. Ids are compared as texts.
ZymRecordList applyPostedItems(ZymRecordList& list, const ZymRecordList& posted,
                               const ZymRecordList& returned);

}  // namespace zym
