#include "model/messenger/messenger_settings.h"

#include "data_framework/settings/zym_user_settings_controller.h"
#include "platform/runtime/errors.h"

#include <QRegularExpression>
#include <QUrl>

#ifndef ZELVARO_CONNECT_API_BASE_URL
#define ZELVARO_CONNECT_API_BASE_URL ""
#endif
#ifndef ZELVARO_MESSENGER_ALLOW_LIST
#define ZELVARO_MESSENGER_ALLOW_LIST ""
#endif

namespace model {

namespace {

const QString kEmptyGuid = QStringLiteral("00000000-0000-0000-0000-000000000000");

MessengerBuildSettings& buildSettings() {
  static MessengerBuildSettings settings{QStringLiteral(ZELVARO_CONNECT_API_BASE_URL),
                                         QStringLiteral(ZELVARO_MESSENGER_ALLOW_LIST)};
  return settings;
}

bool isValidBase(const QString& text, const QUrl& url) {
  static const QRegularExpression userInfo(QStringLiteral("^https?://[^/?#]*@"),
                                           QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression blankOrControl(QStringLiteral("[\\s\\x00-\\x1F\\x7F]"));
  if (!url.isValid() || url.authority().isEmpty() || url.host().isEmpty()) return false;
  if (url.scheme() != QLatin1String("https")) return false;
  if (userInfo.match(text).hasMatch()) return false;
  if (url.hasQuery() || url.hasFragment()) return false;
  if (blankOrControl.match(text).hasMatch() || text.contains(QLatin1Char('\\'))) return false;
  const int port = url.port();
  return port == -1 || (port >= 1 && port <= 65535);
}

}  // namespace

const MessengerBuildSettings& messengerBuildSettings() { return buildSettings(); }
void setMessengerBuildSettings(MessengerBuildSettings settings) {
  buildSettings() = std::move(settings);
}

QString resolveMessengerApiBaseUrl() {
  return resolveMessengerApiBaseUrl(messengerBuildSettings().connectApiBaseUrl);
}

QString resolveMessengerApiBaseUrl(const QString& setting) {
  const QString text = setting.trimmed();
  if (text.isEmpty()) {
    throw runtime::StateError(QStringLiteral("ZELVARO_CONNECT_API_BASE_URL is not configured"));
  }
  QUrl url(text, QUrl::StrictMode);
  if (!isValidBase(text, url)) {
    throw runtime::StateError(QStringLiteral(
        "Invalid ZELVARO_CONNECT_API_BASE_URL: expected an absolute HTTPS base URL without "
        "credentials, query or fragment"));
  }
  QString path = url.path();
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  url.setPath(path);
  return url.toString();
}

QSet<QString> parseMessengerAllowList(const QString& allowList) {
  QSet<QString> allowed;
  for (const QString& entry : allowList.split(QLatin1Char(','))) {
    const QString id = entry.trimmed().toLower();
    if (!id.isEmpty() && id != kEmptyGuid) allowed.insert(id);
  }
  return allowed;
}

QString resolveMessengerLocale(const std::optional<QString>& locale) {
  if (!locale) return QStringLiteral("ru");
  const QString language =
      locale->section(QRegularExpression(QStringLiteral("[-_]")), 0, 0).toLower();
  return language == QLatin1String("en") ? language : QStringLiteral("ru");
}

QString resolveLoginLocale(const QString& locale) {
  const QString language =
      locale.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0).toLower();
  return language == QLatin1String("en") || language == QLatin1String("ru") ? locale
                                                                            : QStringLiteral("ru");
}

MessengerSettingsController::MessengerSettingsController(MessengerSession session)
    : session_(std::move(session)),
      allowed_(parseMessengerAllowList(messengerBuildSettings().allowList)) {}

void MessengerSettingsController::onInit() { reload(); }

void MessengerSettingsController::setOverride(std::optional<bool> value) {
  override_ = value;
  emit changed();
  update();
}

void MessengerSettingsController::reload() {
  std::optional<bool> value;
  if (const auto settings = zym::ZymUserSettingsController::instance()) {
    if (const auto record = settings->getSettingItem(QString::fromLatin1(kSettingName))) {
      const QString text = record->stringValue(QStringLiteral("settings"));
      if (text == QLatin1String("true")) value = true;
      if (text == QLatin1String("false")) value = false;
    }
  }
  setOverride(value);
}

QCoro::Task<> MessengerSettingsController::setEnabled(bool enabled) {
  const auto alive = keepAlive();
  setOverride(enabled);
  if (const auto settings = zym::ZymUserSettingsController::instance()) {
    co_await settings->setSettingItem(QString::fromLatin1(kSettingName),
                                      enabled ? QStringLiteral("true") : QStringLiteral("false"));
  }
  if (isClosed()) co_return;
  reload();
}

bool MessengerSettingsController::hasAccessRights() const {
  // Without a user controller or a session the messenger stays off.
  const std::optional<QString> userId =
      session_.currentUserId ? session_.currentUserId() : std::nullopt;
  if (!userId) return false;
  const QString id = userId->trimmed().toLower();
  if (id.isEmpty() || id == kEmptyGuid) return false;
  if (!session_.isSignedIn || !session_.isSignedIn()) return false;
  return allowed_.contains(QStringLiteral("*")) || allowed_.contains(id);
}

bool MessengerSettingsController::isEnabled() const {
  return override_.value_or(hasAccessRights());
}

bool MessengerSettingsController::isAvailable() const { return isEnabled() && hasAccessRights(); }

}  // namespace model
