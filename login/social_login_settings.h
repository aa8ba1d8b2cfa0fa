#pragma once

#include <QString>
#include <QUrl>

namespace login {

// Where a provider's deployment values come from: an environment variable, else the
// device preference of the same name under "social_login.". Nothing is compiled in, so a
// provider without its values is shown as not configured.
struct SocialLoginSetting final {
  const char* environmentName;
  const char* preferenceKey;
};

namespace social_settings {
inline constexpr SocialLoginSetting kVkClientId{"ZELVARO_VK_CLIENT_ID",
                                                "social_login.vk_client_id"};
inline constexpr SocialLoginSetting kVkAuthUrl{"ZELVARO_VK_AUTH_URL", "social_login.vk_auth_url"};
inline constexpr SocialLoginSetting kGoogleClientId{"ZELVARO_GOOGLE_CLIENT_ID",
                                                    "social_login.google_client_id"};
inline constexpr SocialLoginSetting kGoogleAuthUrl{"ZELVARO_GOOGLE_AUTH_URL",
                                                   "social_login.google_auth_url"};
inline constexpr SocialLoginSetting kTelegramBotId{"ZELVARO_TELEGRAM_BOT_ID",
                                                   "social_login.telegram_bot_id"};
inline constexpr SocialLoginSetting kTelegramOrigin{"ZELVARO_TELEGRAM_ORIGIN",
                                                    "social_login.telegram_origin"};
inline constexpr SocialLoginSetting kTelegramAuthUrl{"ZELVARO_TELEGRAM_AUTH_URL",
                                                     "social_login.telegram_auth_url"};
inline constexpr SocialLoginSetting kMaxBotName{"ZELVARO_MAX_BOT_NAME",
                                                "social_login.max_bot_name"};
inline constexpr SocialLoginSetting kMaxBotId{"ZELVARO_MAX_BOT_ID", "social_login.max_bot_id"};
inline constexpr SocialLoginSetting kMaxWebUrl{"ZELVARO_MAX_WEB_URL", "social_login.max_web_url"};
}  // namespace social_settings

// The trimmed value of a setting; empty when neither source has one (or the preference store
// cannot be read).
[[nodiscard]] QString socialSetting(const SocialLoginSetting& setting);

// An absolute https address from a setting, or an empty address.
[[nodiscard]] QUrl socialHttpsSetting(const SocialLoginSetting& setting);

// Whether `address` is an https address on the same scheme, host and port as `origin`.
[[nodiscard]] bool sameHttpsOrigin(const QUrl& address, const QUrl& origin);

}  // namespace login
