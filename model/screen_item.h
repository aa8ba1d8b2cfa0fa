#pragma once

#include "model/generated/screen_item_generated.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace model {

// Where broadcast screen links point: deployment values with public defaults, replaceable
// for other deployments (and tests).
struct ScreenLinkSettings final {
  // The product's public site; its sub-domains map to web apps.
  QString siteDomain = QStringLiteral("zelvaro.com");
  // The domain the web apps live on.
  QString mainWebDomain = QStringLiteral("zelvaro.app");
  QString defaultWebAppBase = QStringLiteral("https://app.zelvaro.app");
  // Labels that keep a web app of their own.
  QStringList webAppLabels = {QStringLiteral("app"), QStringLiteral("app2"),
                              QStringLiteral("app3")};
  // Labels whose hosts are used as they are.
  QStringList keptLabels = {QStringLiteral("test"), QStringLiteral("stand")};
  // The event sub-domain that maps to the default web app.
  QString eventHost = QStringLiteral("event.zelvaro.app");
  // The first label of the API host names.
  QString dataHostLabel = QStringLiteral("data");
  // The host of the selected server and the interface language, as start-up and the
  // navigation shell know them; unset: no host (the default web app) and no language.
  std::function<QString()> currentApiHost;
  std::function<QString()> currentLanguageCode;
};
[[nodiscard]] const ScreenLinkSettings& screenLinkSettings();
void setScreenLinkSettings(ScreenLinkSettings settings);

// A broadcast screen: a web page a streaming program captures as an overlay layer.
class ScreenItem : public ScreenItemGenerated {
 public:
  // ---- broadcast screen links ----
  // The layer link of this screen's code for the selected server and the interface language.
  [[nodiscard]] QString link() const;
  [[nodiscard]] QString link(const QString& apiHost, const QString& languageCode) const;
  [[nodiscard]] static QString linkForScreenCode(const QString& screenCode, const QString& apiHost,
                                                 const QString& languageCode = {},
                                                 const QString& origin = {});
};

// base + "/streaming_service?screen=<code>" (+ "&lang=<xx>"), the base from the origin when it
// is a web address, else from the API host.
[[nodiscard]] QString screenLayerLink(const QString& apiHost, const QString& languageCode,
                                      const QString& origin, const QString& screenCode);
// The web base address that belongs to an API host.
[[nodiscard]] QString screenLayerHostFromApi(const QString& apiHost);

// What a screen card shows: a match layer attached, the screen on air.
struct ScreenCardState final {
  bool isAttached = false;
  bool isOnAir = false;
  [[nodiscard]] bool operator==(const ScreenCardState&) const = default;
  [[nodiscard]] QString toString() const;
};
enum class ScreenChipTone { ok, waiting, muted };

[[nodiscard]] ScreenCardState screenCardState(bool hasPulse, bool isActive,
                                              const QString& subscriptionObjectId);
// The tone of the on-air chip: ok on air, waiting when attached only, muted otherwise.
[[nodiscard]] ScreenChipTone screenOnAirTone(const ScreenCardState& state);
// A state chip of a screen card.
struct ScreenChip final {
  QString text;
  ScreenChipTone tone = ScreenChipTone::muted;
  [[nodiscard]] bool operator==(const ScreenChip&) const = default;
};
// "Layer attached" (ok) or "Layer not attached" (muted).
[[nodiscard]] ScreenChip screenLayerChip(const ScreenCardState& state);
// "Screen online" (ok) or "Screen offline" (waiting when attached, else muted).
[[nodiscard]] ScreenChip screenOnAirChip(const ScreenCardState& state);
// "<screen> ---> <home> - <away>" when both names are given, else the screen name.
[[nodiscard]] QString screenTitleLine(const QString& awayTeamName, const QString& homeTeamName,
                                      const QString& screenName);
// The localised badge format ("Field %1") in the current language.
[[nodiscard]] QString broadcastFieldBadgeFormat();
// The field badge of a match title; a name that already names a field stays as it is.
[[nodiscard]] QString broadcastFieldBadge(const QString& fieldName, const QString& badgeFormat);

}  // namespace model
