#pragma once

#include "model/generated/notification_item_generated.h"

#include <QCoroTask>

namespace model {

class NotificationItem : public NotificationItemGenerated {
 public:
  // ---- Small model helpers ----
  // Tells the server, marks the item read and refreshes the counters; nothing when it is
  // already read, or when the server function is not available (the item stays unread).
  [[nodiscard]] QCoro::Task<> markAsRead();
};

}  // namespace model
