#include "model/push_notification_routing.h"

#include "data_framework/records/zym_data_client.h"

#include <QHash>

#include <exception>

namespace model {

namespace {

const QStringList& tournamentPageReferences() {
  static const QStringList references = {QStringLiteral("pageSettingsId"),
                                         QStringLiteral("pageSettingsId.table"),
                                         QStringLiteral("pageSettingsId.table.imageId")};
  return references;
}

PushRoute constantRoute(PushRouteTarget target, PushRouteSubject subject = PushRouteSubject::self,
                        bool refresh = false) {
  return PushRoute{target, subject, refresh, std::nullopt, std::nullopt};
}

PushRoute _tournamentRoute(PushRouteSubject subject) {
  return PushRoute{PushRouteTarget::tournament, subject, true, tournamentPageReferences(),
                   std::nullopt};
}

QString textOf(const nlohmann::ordered_json& value) {
  if (value.is_null()) return {};
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(value.dump());
}

const nlohmann::ordered_json* valueAt(const nlohmann::ordered_json& data, const char* key) {
  if (!data.is_object()) return nullptr;
  const auto it = data.find(key);
  return it == data.end() ? nullptr : &*it;
}

bool sameElements(const std::optional<QStringList>& mine,
                  const std::optional<QStringList>& theirs) {
  const QStringList a = mine.value_or(QStringList());
  const QStringList b = theirs.value_or(QStringList());
  if (a.size() != b.size()) return false;
  for (const QString& element : b) {
    if (!a.contains(element)) return false;
  }
  return true;
}

// Equality ignores the order of the lists, so their hash must too.
std::size_t hashList(const std::optional<QStringList>& list) {
  std::size_t h = 0;
  for (const QString& element : list.value_or(QStringList())) h += qHash(element) * 0x9e3779b1u;
  return h;
}

QString listText(const std::optional<QStringList>& list) {
  return list ? QLatin1Char('[') + list->join(QStringLiteral(", ")) + QLatin1Char(']')
              : QStringLiteral("null");
}

}  // namespace

bool PushRoute::operator==(const PushRoute& other) const {
  return target == other.target && subject == other.subject &&
         needRefreshSelectedItem == other.needRefreshSelectedItem &&
         sameElements(referenceList, other.referenceList) &&
         sameElements(objectReferences, other.objectReferences);
}

std::size_t PushRoute::hash() const {
  std::size_t h = static_cast<std::size_t>(target);
  h = h * 31 + static_cast<std::size_t>(subject);
  h = h * 31 + (needRefreshSelectedItem ? 1 : 0);
  h = h * 31 + hashList(referenceList);
  return h * 31 + hashList(objectReferences);
}

QString PushRoute::toString() const {
  return QStringLiteral(
             "PushRoute(target: %1, subject: %2, needRefreshSelectedItem: %3, referenceList: "
             "%4, objectReferences: %5)")
      .arg(static_cast<int>(target))
      .arg(static_cast<int>(subject))
      .arg(needRefreshSelectedItem ? QStringLiteral("true") : QStringLiteral("false"),
           listText(referenceList), listText(objectReferences));
}

QString PushTapPlan::toString() const {
  if (fallback) {
    return QStringLiteral("PushTapPlan.fallback(%1)").arg(static_cast<int>(*fallback));
  }
  return QStringLiteral("PushTapPlan.open(%1, %2)")
      .arg(objectRef ? objectRef->toString() : QString(), route.toString());
}

std::optional<PushObjectRef> parsePushObjectRef(const nlohmann::ordered_json& value) {
  const QString text = textOf(value).trimmed();
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  if (point <= 0 || point == text.size() - 1) return std::nullopt;
  return PushObjectRef{text.left(point), text.mid(point + 1)};
}

std::optional<zym::ZymItemType> registeredPushTypeByName(const QString& typeName) {
  try {
    const zym::ZymItemType type = zym::ZymDataClient::client().getTypeByName(typeName);
    if (type && zym::ZymDataClient::client().isRegistered(type)) return type;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

PushRoute resolvePushRoute(const zym::ZymItemType& type) {
  if (!type) return constantRoute(PushRouteTarget::none);
  const QString& name = type.name();
  using T = PushRouteTarget;
  using S = PushRouteSubject;
  if (name == QLatin1String("News")) return constantRoute(T::news);
  if (name == QLatin1String("AccessRequest")) return constantRoute(T::accessRequestDialog);
  if (name == QLatin1String("PlayerItem")) return constantRoute(T::playerProfile);
  if (name == QLatin1String("TeamItem")) return constantRoute(T::team);
  if (name == QLatin1String("StadiumItem")) return constantRoute(T::stadium);
  if (name == QLatin1String("MatchItem")) return constantRoute(T::match);
  if (name == QLatin1String("GalleryItem")) return constantRoute(T::match, S::galleryOwnerMatch);
  if (name == QLatin1String("Tournament")) return _tournamentRoute(S::self);
  if (name == QLatin1String("TournamentStage")) return _tournamentRoute(S::stageTournament);
  if (name == QLatin1String("TournamentInvitation")) {
    return _tournamentRoute(S::invitationTournament);
  }
  if (name == QLatin1String("ReminderSettings"))
    return constantRoute(T::testing, S::reminderTestingType);
  if (name == QLatin1String("Objective")) return constantRoute(T::objective);
  if (name == QLatin1String("MatchEvent")) return constantRoute(T::match, S::eventMatch, true);
  if (name == QLatin1String("MergingDoc")) {
    return PushRoute{T::relatedObject, S::mergingMainObject, false, std::nullopt,
                     QStringList{QStringLiteral("mainObjectId")}};
  }
  return constantRoute(T::none);
}

PushTapPlan planPushTap(const nlohmann::ordered_json& data) {
  const auto fallback = [](PushTapFallback reason) {
    PushTapPlan plan;
    plan.fallback = reason;
    return plan;
  };
  const auto* idValue = valueAt(data, "Id");
  const auto ref = parsePushObjectRef(idValue ? *idValue : nlohmann::ordered_json());
  if (!ref) return fallback(PushTapFallback::noObjectRef);
  const auto type = registeredPushTypeByName(ref->typeName);
  if (!type) return fallback(PushTapFallback::unknownType);
  const PushRoute route = resolvePushRoute(*type);
  if (!route.isNotEmpty()) return fallback(PushTapFallback::noScreen);
  return PushTapPlan{ref, *type, route, std::nullopt};
}

std::optional<PushTapFallback> checkLoadedPushObject(const zym::ZymDataItem& item) {
  if (item.isEmpty()) return PushTapFallback::objectUnavailable;
  if (!resolvePushRoute(zym::ZymItemType::ofInstance(item)).isNotEmpty()) {
    return PushTapFallback::noScreen;
  }
  return std::nullopt;
}

PushNotificationContent resolvePushContent(const QString& body, const nlohmann::ordered_json& data,
                                           const QString& title) {
  const auto pick = [&data](const QString& given, const char* first, const char* second) {
    if (!given.trimmed().isEmpty()) return given.trimmed();
    for (const char* key : {first, second}) {
      if (const auto* value = valueAt(data, key)) {
        const QString text = textOf(*value).trimmed();
        if (!text.isEmpty()) return text;
      }
    }
    return QString();
  };
  return PushNotificationContent{pick(title, "Title", "title"), pick(body, "Body", "body")};
}

}  // namespace model
