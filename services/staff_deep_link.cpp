#include "services/staff_deep_link.h"

#include "model/data_controller/link_texts.h"
#include "model/data_controller/pending_start_link.h"

namespace services::staff_deep_link {

bool captureStaffDeepLink(const QString& route, const QString& id, bool keepCaptured) {
  if (!model::link_texts::isGuid(id.trimmed())) {
    return false;
  }
  model::PendingStartLink& link = model::PendingStartLink::current();
  QString* slot = nullptr;
  if (route == QStringLiteral("/coach")) {
    slot = &link.deepLinkCoachId;
  } else if (route == QStringLiteral("/referee")) {
    slot = &link.deepLinkRefereeId;
  } else {
    return false;
  }
  if (keepCaptured && !slot->isEmpty()) {
    return false;
  }
  *slot = id;
  return true;
}

}  // namespace services::staff_deep_link
