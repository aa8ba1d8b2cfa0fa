#include "login/social_login_settings.h"

#include "platform/preferences/preference_store.h"
#include "platform/runtime/debug_print.h"

#include <QtGlobal>

namespace login {

QString socialSetting(const SocialLoginSetting& setting) {
  const QString fromEnvironment = qEnvironmentVariable(setting.environmentName).trimmed();
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  try {
    return preferences::PreferenceStore::instance()
        ->getString(QString::fromLatin1(setting.preferenceKey))
        .value_or(QString())
        .trimmed();
  } catch (const std::exception& e) {
    runtime::debugPrint(
        QStringLiteral("[social-login] setting %1 not read: %2")
            .arg(QString::fromLatin1(setting.preferenceKey), QString::fromUtf8(e.what())));
    return {};
  }
}

QUrl socialHttpsSetting(const SocialLoginSetting& setting) {
  const QUrl url(socialSetting(setting), QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) return {};
  return url;
}

bool sameHttpsOrigin(const QUrl& address, const QUrl& origin) {
  return address.isValid() && origin.isValid() && address.scheme() == QLatin1String("https") &&
         origin.scheme() == QLatin1String("https") &&
         address.host().compare(origin.host(), Qt::CaseInsensitive) == 0 &&
         address.port(443) == origin.port(443);
}

}  // namespace login
