#include "data_framework/controllers/zym_posted_items_merge.h"

#include <algorithm>

namespace zym {
namespace {

ZymDataItemPtr findById(const ZymRecordList& list, const QString& id) {
  const auto found = std::find_if(list.begin(), list.end(), [&id](const ZymDataItemPtr& item) {
    return item && item->id() == id;
  });
  return found == list.end() ? nullptr : *found;
}

void takeValues(ZymDataItem& target, const ZymDataItem& source) {
  if (&target != &source) target.copyFieldValues(source);
  target.setState(ZymDataItemState::fill);
}

}  // namespace

ZymRecordList applyPostedItems(ZymRecordList& list, const ZymRecordList& posted,
                               const ZymRecordList& returned) {
  ZymRecordList appended;
  for (const ZymDataItemPtr& saved : returned) {
    if (!saved) continue;
    const QString id = saved->id();
    const ZymDataItemPtr postedItem = findById(posted, id);
    if (postedItem) takeValues(*postedItem, *saved);
    if (const ZymDataItemPtr existing = findById(list, id)) {
      takeValues(*existing, *saved);
      continue;
    }
    ZymDataItemPtr added = postedItem;
    if (!added) {
      added = saved;
      added->setState(ZymDataItemState::fill);
    }
    list.push_back(added);
    appended.push_back(added);
  }
  return appended;
}

}  // namespace zym
