#include "model/enums/enum_localization.h"
#include "model/id_text.h"
#include "model/screen_item.h"
#include "model/you_tube_api_token.h"
#include "model/you_tube_live_broadcast_item.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace model {

namespace {

ScreenLinkSettings& settingsSlot() {
  static ScreenLinkSettings settings;
  return settings;
}

QString withoutTrailingSlashes(QString text) {
  while (text.endsWith(QLatin1Char('/'))) text.chop(1);
  return text;
}

}  // namespace

const ScreenLinkSettings& screenLinkSettings() { return settingsSlot(); }
void setScreenLinkSettings(ScreenLinkSettings settings) { settingsSlot() = std::move(settings); }

QString ScreenItem::link() const {
  const ScreenLinkSettings& s = screenLinkSettings();
  return link(s.currentApiHost ? s.currentApiHost() : QString(),
              s.currentLanguageCode ? s.currentLanguageCode() : QString());
}

QString ScreenItem::link(const QString& apiHost, const QString& languageCode) const {
  return linkForScreenCode(screenId(), apiHost, languageCode);
}

QString ScreenItem::linkForScreenCode(const QString& screenCode, const QString& apiHost,
                                      const QString& languageCode, const QString& origin) {
  return screenLayerLink(apiHost, languageCode, origin, screenCode);
}

QString screenLayerHostFromApi(const QString& apiHost) {
  const ScreenLinkSettings& s = screenLinkSettings();
  const QString host = apiHost.trimmed().toLower();
  const QString dataPrefix = s.dataHostLabel + QLatin1Char('.');
  if (host == dataPrefix + s.siteDomain || host == dataPrefix + s.mainWebDomain) {
    return s.defaultWebAppBase;
  }
  if (host.startsWith(dataPrefix)) {
    const QString rest = host.mid(dataPrefix.size());
    if (rest.contains(QLatin1Char('.'))) return QStringLiteral("https://app.") + rest;
  }
  return s.defaultWebAppBase;
}

QString screenLayerLink(const QString& apiHost, const QString& languageCode, const QString& origin,
                        const QString& screenCode) {
  const ScreenLinkSettings& s = screenLinkSettings();
  QString base = withoutTrailingSlashes(origin.trimmed());
  if (!base.startsWith(QLatin1String("http://")) && !base.startsWith(QLatin1String("https://"))) {
    base = withoutTrailingSlashes(screenLayerHostFromApi(apiHost));
  }
  const QUrl url(base);
  const QString host = url.isValid() ? url.host().toLower() : QString();
  const QString siteSuffix = QLatin1Char('.') + s.siteDomain;
  if (!host.isEmpty() && (host == s.siteDomain || host.endsWith(siteSuffix))) {
    const QString label = host == s.siteDomain ? QString() : host.chopped(siteSuffix.size());
    if (!s.keptLabels.contains(label)) {
      base = QStringLiteral("https://") +
             (s.webAppLabels.contains(label) ? label : QStringLiteral("app")) + QLatin1Char('.') +
             s.mainWebDomain;
    }
  } else if (!host.isEmpty() && (host == s.eventHost || host == s.mainWebDomain)) {
    base = s.defaultWebAppBase;
  }
  static const QRegularExpression twoLetters(QStringLiteral("^[a-z]{2}$"));
  const QString language = languageCode.trimmed().toLower();
  const QString languagePart =
      twoLetters.match(language).hasMatch() ? QStringLiteral("&lang=") + language : QString();
  return base + QStringLiteral("/streaming_service?screen=") + screenCode + languagePart;
}

QString ScreenCardState::toString() const {
  return QStringLiteral("ScreenCardState(isAttached: %1, isOnAir: %2)")
      .arg(isAttached ? QStringLiteral("true") : QStringLiteral("false"),
           isOnAir ? QStringLiteral("true") : QStringLiteral("false"));
}

ScreenCardState screenCardState(bool hasPulse, bool isActive, const QString& subscriptionObjectId) {
  return {holdsId(idPart(subscriptionObjectId).trimmed()), hasPulse && isActive};
}

ScreenChipTone screenOnAirTone(const ScreenCardState& state) {
  if (state.isOnAir) return ScreenChipTone::ok;
  return state.isAttached ? ScreenChipTone::waiting : ScreenChipTone::muted;
}

// The chip texts exist in English only so far.
ScreenChip screenLayerChip(const ScreenCardState& state) {
  return state.isAttached ? ScreenChip{QStringLiteral("Layer attached"), ScreenChipTone::ok}
                          : ScreenChip{QStringLiteral("Layer not attached"), ScreenChipTone::muted};
}

ScreenChip screenOnAirChip(const ScreenCardState& state) {
  return {state.isOnAir ? QStringLiteral("Screen online") : QStringLiteral("Screen offline"),
          screenOnAirTone(state)};
}

QString screenTitleLine(const QString& awayTeamName, const QString& homeTeamName,
                        const QString& screenName) {
  const QString home = homeTeamName.trimmed();
  const QString away = awayTeamName.trimmed();
  if (home.isEmpty() || away.isEmpty()) return screenName;
  return screenName + QStringLiteral(" ---> ") + home + QStringLiteral(" - ") + away;
}

QString broadcastFieldBadgeFormat() {
  using enum_localization::EnumLanguage;
  switch (enum_localization::enumTran()) {
    case EnumLanguage::russian:
      return QStringLiteral("Поле %1");
    case EnumLanguage::malay:
      return QStringLiteral("Padang %1");
    default:
      // Thai has no text of its own here yet.
      return QStringLiteral("Field %1");
  }
}

QString broadcastFieldBadge(const QString& fieldName, const QString& badgeFormat) {
  const QString name = fieldName.trimmed();
  if (name.isEmpty()) return {};
  const QString lower = name.toLower();
  static const QRegularExpression letter(QStringLiteral("^[a-zа-яё]"));
  for (const QString& prefix : {badgeFormat.arg(QString()).trimmed().toLower(),
                                QStringLiteral("поле"), QStringLiteral("field")}) {
    if (prefix.isEmpty() || !lower.startsWith(prefix)) continue;
    const QString rest = lower.mid(prefix.size());
    if (rest.isEmpty() || !letter.match(rest).hasMatch()) return name;
  }
  return badgeFormat.arg(name);
}

std::optional<std::pair<QString, QString>> YouTubeLiveBroadcastItem::normalizedRtmpTarget() const {
  const QString address = streamUrl().trimmed();
  const QString key = streamKey().trimmed();
  if ((address.startsWith(QLatin1String("rtmp://")) ||
       address.startsWith(QLatin1String("rtmps://"))) &&
      !key.isEmpty()) {
    return std::pair(key, address);
  }
  const QUrl url(address);
  if (!url.isValid() || !url.host().contains(QLatin1String(kPlatformDomain))) return std::nullopt;
  const QUrlQuery query(url);
  QString found = key;
  if (found.isEmpty())
    found = query.queryItemValue(QStringLiteral("cid"), QUrl::FullyDecoded).trimmed();
  if (found.isEmpty()) {
    found = query.queryItemValue(QStringLiteral("file"), QUrl::FullyDecoded).trimmed();
    while (found.startsWith(QLatin1Char('/'))) found.remove(0, 1);
  }
  if (found.isEmpty()) return std::nullopt;
  return std::pair(found, QString::fromUtf8(kIngestAddress));
}

bool YouTubeLiveBroadcastItem::isFieldRequired(const QString& name) const {
  return name == QLatin1String("streamKey") || name == QLatin1String("streamUrl");
}

void YouTubeAPIToken::fromJson(const nlohmann::ordered_json& json) {
  YouTubeAPITokenGenerated::fromJson(json);
  if (!accessToken().isEmpty() || !json.is_object()) return;
  const auto it = json.find("access_token");
  if (it != json.end() && it->is_string()) {
    setAccessToken(QString::fromStdString(it->get<std::string>()));
  }
}

}  // namespace model
