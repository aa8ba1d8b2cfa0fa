#pragma once

#include "model/enums/client_enums.h"

#include <QString>

namespace model {

// Whether the notification page's kind filter keeps a notification whose object is of the
// record type named: objective keeps Objective, requests AccessRequest, other everything else.
[[nodiscard]] bool matchesObjectType(notification_page::ENotificationType kind,
                                     const QString& objectTypeName);

// Whether the read filter keeps a notification with this read mark.
[[nodiscard]] bool matchesReadMark(EReadStatusFilter filter, bool isRead);

}  // namespace model
