#pragma once

#include "data_framework/records/zym_data_item.h"
#include "model/data_controller/link_objects.h"
#include "model/push_notification_routing.h"

#include <QCoroTask>
#include <QString>

namespace model {

class LinkPages;

// Opens the object a notification names ("<id>.<TypeName>") on its screen, or the
// notification list with a notice when it cannot.
class NotificationOpening final {
 public:
  NotificationOpening(LinkPages& pages, LinkObjectLookup lookup);

  // The reference is bounded and its id must be a GUID before anything is read.
  QCoro::Task<> openObjectRef(QString reference);
  // A notification object the list has loaded; false when the list handles the tap.
  QCoro::Task<bool> openNotificationObjFromList(zym::ZymDataItemPtr item);
  QCoro::Task<> openNottificationObj(zym::ZymDataItemPtr item, bool referencesLoaded = false);
  QCoro::Task<> openNotificationListFallback(PushTapFallback fallback);

  [[nodiscard]] static QString noSeparateScreenText();
  [[nodiscard]] static QString objectUnavailableText();

 private:
  QCoro::Task<zym::ZymDataItemPtr> loadPushObject(zym::ZymItemType type, QString id,
                                                  QStringList references, bool progress);
  QCoro::Task<> openNotificationObjOrList(zym::ZymDataItemPtr item);
  void openTournamentFromNotification(const PushRoute& route, const zym::ZymDataItem& item);
  QCoro::Task<> openRelatedNotificationObj(PushRoute route, zym::ZymDataItemPtr item,
                                           bool referencesLoaded);

  LinkPages& pages_;
  LinkObjectLookup lookup_;
};

}  // namespace model
