#pragma once

#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_item_type.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>

#include <optional>

// Which object a notification names, which screen shows it, and why an opening must fall
// back to the notification list; and the title and body of a notification.
namespace model {

// "<id>.<TypeName>" of notification data.
struct PushObjectRef final {
  QString id;
  QString typeName;
  [[nodiscard]] bool operator==(const PushObjectRef&) const = default;
  [[nodiscard]] QString toString() const { return id + QLatin1Char('.') + typeName; }
};

enum class PushRouteTarget {
  none,
  news,
  accessRequestDialog,
  playerProfile,
  team,
  stadium,
  match,
  tournament,
  testing,
  objective,
  relatedObject
};

// Which object the target shows: the notification's object or one it leads to.
enum class PushRouteSubject {
  self,
  stageTournament,
  invitationTournament,
  galleryOwnerMatch,
  reminderTestingType,
  eventMatch,
  mergingMainObject
};

struct PushRoute final {
  PushRouteTarget target = PushRouteTarget::none;
  PushRouteSubject subject = PushRouteSubject::self;
  bool needRefreshSelectedItem = false;
  // References to load when the page opens; none when the page loads its defaults.
  std::optional<QStringList> referenceList;
  // References to load with the notification object.
  std::optional<QStringList> objectReferences;

  [[nodiscard]] bool isNotEmpty() const { return target != PushRouteTarget::none; }
  // Lists compare as sets of the same length.
  [[nodiscard]] bool operator==(const PushRoute& other) const;
  [[nodiscard]] std::size_t hash() const;
  [[nodiscard]] QString toString() const;
};

enum class PushTapFallback { noObjectRef, unknownType, noScreen, objectUnavailable };
enum class PushFallbackNotice { none, objectUnavailable, noSeparateScreen };

// Either an object to open with its screen, or the reason to stay on the list.
struct PushTapPlan final {
  std::optional<PushObjectRef> objectRef;
  zym::ZymItemType objectType;
  PushRoute route;
  std::optional<PushTapFallback> fallback;

  [[nodiscard]] bool isOpen() const { return !fallback.has_value(); }
  [[nodiscard]] QString toString() const;
};

struct PushNotificationContent final {
  QString title;
  QString body;
  [[nodiscard]] bool isNotEmpty() const { return !title.isEmpty() || !body.isEmpty(); }
  [[nodiscard]] bool operator==(const PushNotificationContent&) const = default;
  [[nodiscard]] QString toString() const {
    return QStringLiteral("PushNotificationContent(title: %1, body: %2)").arg(title, body);
  }
};

// None unless the trimmed text has a point that is neither its first nor its last character.
[[nodiscard]] std::optional<PushObjectRef> parsePushObjectRef(const nlohmann::ordered_json& value);
// The registered type of that name; none instead of the registry's error.
[[nodiscard]] std::optional<zym::ZymItemType> registeredPushTypeByName(const QString& typeName);
// The screen of a type; target none when the type has none.
[[nodiscard]] PushRoute resolvePushRoute(const zym::ZymItemType& type);
// What a tap on a notification with this data opens ("Id" holds the object reference).
[[nodiscard]] PushTapPlan planPushTap(const nlohmann::ordered_json& data);
// Whether a loaded notification object can be opened; none when it can.
[[nodiscard]] std::optional<PushTapFallback> checkLoadedPushObject(const zym::ZymDataItem& item);
// The given texts when not blank, else "Title"/"title" and "Body"/"body" of the data.
[[nodiscard]] PushNotificationContent resolvePushContent(const QString& body,
                                                         const nlohmann::ordered_json& data,
                                                         const QString& title);

}  // namespace model
