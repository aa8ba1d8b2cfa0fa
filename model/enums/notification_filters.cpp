#include "model/enums/notification_filters.h"

namespace model {

bool matchesObjectType(notification_page::ENotificationType kind, const QString& objectTypeName) {
  using notification_page::ENotificationType;
  const bool objective = objectTypeName == QLatin1String("Objective");
  const bool request = objectTypeName == QLatin1String("AccessRequest");
  switch (kind) {
    case ENotificationType::all:
      return true;
    case ENotificationType::objective:
      return objective;
    case ENotificationType::requests:
      return request;
    case ENotificationType::other:
      return !objective && !request;
  }
  return true;
}

bool matchesReadMark(EReadStatusFilter filter, bool isRead) {
  switch (filter) {
    case EReadStatusFilter::unread:
      return !isRead;
    case EReadStatusFilter::read:
      return isRead;
    case EReadStatusFilter::all:
      return true;
  }
  return true;
}

}  // namespace model
