#include "model/data_controller/notification_opening.h"

#include "data_framework/records/zym_data_client.h"
#include "model/data_controller/link_pages.h"
#include "model/data_controller/link_texts.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

#include <exception>

namespace model {

namespace {

// The id part of an id or reference text ("<id>.<TypeName>").
QString idPart(const QString& text) { return text.section(QLatin1Char('.'), 0, 0).trimmed(); }

LinkPageOpen pageOf(const QString& route, const QString& typeName, const QString& id,
                    const PushRoute& pushRoute) {
  LinkPageOpen open;
  open.route = route;
  open.typeName = typeName;
  open.id = id;
  open.needRefreshSelectedItem = pushRoute.needRefreshSelectedItem;
  open.referenceList = pushRoute.referenceList;
  return open;
}

}  // namespace

NotificationOpening::NotificationOpening(LinkPages& pages, LinkObjectLookup lookup)
    : pages_(pages), lookup_(std::move(lookup)) {}

QString NotificationOpening::noSeparateScreenText() {
  return QStringLiteral("There is no separate screen for this notification");
}

QString NotificationOpening::objectUnavailableText() {
  return QStringLiteral("The specified object is unavailable");
}

QCoro::Task<> NotificationOpening::openObjectRef(QString reference) {
  const QString bounded = link_texts::boundedValue(reference);
  const PushTapPlan plan = planPushTap({{"Id", bounded.toStdString()}});
  if (!plan.isOpen()) {
    runtime::debugPrint(QStringLiteral("[openPushFromTap] ") + plan.toString() +
                        QStringLiteral(" (Id=") + bounded +
                        QStringLiteral(") — открываем список уведомлений"));
    co_await openNotificationListFallback(*plan.fallback);
    co_return;
  }
  if (!link_texts::isObjectGuid(plan.objectRef->id)) {
    co_await openNotificationListFallback(PushTapFallback::objectUnavailable);
    co_return;
  }
  zym::ZymDataItemPtr item;
  try {
    item = co_await loadPushObject(plan.objectType, plan.objectRef->id,
                                   plan.route.objectReferences.value_or(QStringList()), true);
  } catch (...) {
    runtime::debugPrint(QStringLiteral("[openPushFromTap] объект ") + bounded +
                        QStringLiteral(" не загрузился: ") +
                        runtime::exceptionMessage(std::current_exception()));
    item = zym::ZymDataClient::client().getNewObject(plan.objectType);
  }
  co_await openNotificationObjOrList(item);
}

QCoro::Task<zym::ZymDataItemPtr> NotificationOpening::loadPushObject(zym::ZymItemType type,
                                                                     QString id,
                                                                     QStringList references,
                                                                     bool progress) {
  if (progress) {
    pages_.showProgress(true);
  }
  LinkObject object;
  try {
    object = co_await lookup_(type.name(), id, references);
  } catch (...) {
    if (progress) {
      pages_.showProgress(false);
    }
    throw;
  }
  if (progress) {
    pages_.showProgress(false);
  }
  co_return object.item ? object.item : zym::ZymDataClient::client().getNewObject(type);
}

QCoro::Task<> NotificationOpening::openNotificationObjOrList(zym::ZymDataItemPtr item) {
  if (const auto fallback = checkLoadedPushObject(*item)) {
    co_await openNotificationListFallback(*fallback);
    co_return;
  }
  co_await openNottificationObj(item, true);
}

QCoro::Task<bool> NotificationOpening::openNotificationObjFromList(zym::ZymDataItemPtr item) {
  if (!item || checkLoadedPushObject(*item)) {
    co_return false;
  }
  co_await openNottificationObj(item);
  co_return true;
}

QCoro::Task<> NotificationOpening::openNotificationListFallback(PushTapFallback fallback) {
  switch (fallback) {
    case PushTapFallback::noObjectRef:
      break;
    case PushTapFallback::objectUnavailable:
      pages_.showSnackbarText(objectUnavailableText());
      break;
    case PushTapFallback::noScreen:
    case PushTapFallback::unknownType:
      pages_.showSnackbarText(noSeparateScreenText());
      break;
  }
  pages_.openNotificationList();
  co_return;
}

void NotificationOpening::openTournamentFromNotification(const PushRoute& route,
                                                         const zym::ZymDataItem& item) {
  QString id = item.id();
  if (route.subject == PushRouteSubject::stageTournament ||
      route.subject == PushRouteSubject::invitationTournament) {
    id = idPart(item.stringValue(QStringLiteral("tournamentId")));
  }
  if (!link_texts::isObjectGuid(id)) {
    runtime::debugPrint(
        QStringLiteral("[openNottificationObj] в уведомлении нет id турнира — открывать нечего"));
    return;
  }
  pages_.openItemPage(
      pageOf(QStringLiteral("/tournament"), QStringLiteral("Tournament"), id, route));
}

QCoro::Task<> NotificationOpening::openNottificationObj(zym::ZymDataItemPtr item,
                                                        bool referencesLoaded) {
  const zym::ZymItemType type = zym::ZymItemType::ofInstance(*item);
  const PushRoute route = resolvePushRoute(type);
  const QString id = item->id();
  switch (route.target) {
    case PushRouteTarget::none:
      runtime::debugPrint(QStringLiteral("[openNottificationObj] нет маршрута для типа ") +
                          type.name() + QStringLiteral(" — открываем список уведомлений"));
      co_await openNotificationListFallback(PushTapFallback::noScreen);
      co_return;
    case PushRouteTarget::news:
      pages_.openItemPage(pageOf(QStringLiteral("/news"), type.name(), id, route));
      co_return;
    case PushRouteTarget::accessRequestDialog:
      pages_.openAccessRequestConfirmation(id);
      co_return;
    case PushRouteTarget::playerProfile:
      pages_.openItemPage(pageOf(QStringLiteral("/player_profile"), type.name(), id, route));
      co_return;
    case PushRouteTarget::team:
      pages_.openItemPage(pageOf(QStringLiteral("/team"), type.name(), id, route));
      co_return;
    case PushRouteTarget::stadium:
      pages_.openItemPage(pageOf(QStringLiteral("/stadium"), type.name(), id, route));
      co_return;
    case PushRouteTarget::match: {
      QString matchId = id;
      if (route.subject == PushRouteSubject::eventMatch) {
        matchId = idPart(item->stringValue(QStringLiteral("matchId")));
        if (!link_texts::isObjectGuid(matchId)) {
          co_await openNotificationListFallback(PushTapFallback::objectUnavailable);
          co_return;
        }
        auto open = pageOf(QStringLiteral("/match"), QStringLiteral("MatchItem"), matchId, route);
        open.needRefreshSelectedItem = true;
        pages_.openItemPage(open);
        co_return;
      }
      if (route.subject == PushRouteSubject::galleryOwnerMatch) {
        matchId = idPart(item->stringValue(QStringLiteral("ownerId")));
      }
      pages_.openItemPage(
          pageOf(QStringLiteral("/match"), QStringLiteral("MatchItem"), matchId, route));
      co_return;
    }
    case PushRouteTarget::tournament:
      openTournamentFromNotification(route, *item);
      co_return;
    case PushRouteTarget::testing:
      pages_.openFitnessTestReminder(idPart(item->stringValue(QStringLiteral("testingTypeId"))));
      co_return;
    case PushRouteTarget::objective:
      pages_.openItemPage(pageOf(QStringLiteral("/goal_progress"), type.name(), id, route));
      co_return;
    case PushRouteTarget::relatedObject:
      co_await openRelatedNotificationObj(route, item, referencesLoaded);
      co_return;
  }
}

QCoro::Task<> NotificationOpening::openRelatedNotificationObj(PushRoute route,
                                                              zym::ZymDataItemPtr item,
                                                              bool referencesLoaded) {
  const zym::ZymItemType type = zym::ZymItemType::ofInstance(*item);
  zym::ZymDataItemPtr source = item;
  if (!referencesLoaded) {
    try {
      source = co_await loadPushObject(type, item->id(),
                                       route.objectReferences.value_or(QStringList()), true);
    } catch (...) {
      runtime::debugPrint(QStringLiteral("[openNottificationObj] связанный объект ") + type.name() +
                          QStringLiteral(" ") + item->id() + QStringLiteral(" не загрузился: ") +
                          runtime::exceptionMessage(std::current_exception()));
    }
  }
  zym::ZymDataItemPtr mainObject;
  if (route.subject == PushRouteSubject::mergingMainObject &&
      type.name() == QStringLiteral("MergingDoc")) {
    const QString reference = source->stringValue(QStringLiteral("mainObjectId"));
    const QString mainId = idPart(reference);
    const QString mainType = reference.section(QLatin1Char('.'), 1).trimmed();
    if (link_texts::isObjectGuid(mainId)) {
      if (const auto mainItemType = registeredPushTypeByName(mainType)) {
        try {
          mainObject = co_await loadPushObject(*mainItemType, mainId, {}, true);
        } catch (...) {
          runtime::debugPrint(QStringLiteral("[openNottificationObj] связанный объект ") +
                              mainType + QStringLiteral(" ") + mainId +
                              QStringLiteral(" не загрузился: ") +
                              runtime::exceptionMessage(std::current_exception()));
        }
      }
    }
  }
  if (!mainObject) {
    co_await openNotificationListFallback(PushTapFallback::objectUnavailable);
    co_return;
  }
  const auto fallback = checkLoadedPushObject(*mainObject);
  if (fallback || resolvePushRoute(zym::ZymItemType::ofInstance(*mainObject)).target ==
                      PushRouteTarget::relatedObject) {
    co_await openNotificationListFallback(fallback.value_or(PushTapFallback::noScreen));
    co_return;
  }
  co_await openNottificationObj(mainObject);
}

}  // namespace model
