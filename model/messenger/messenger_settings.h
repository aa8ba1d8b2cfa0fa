#pragma once

#include "platform/reactive/controller.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace model {

// The messenger's deployment settings: the RPC server's base address and the users allowed
// to use it (comma-separated ids, "*" for every signed-in user). Both come from the build
// (ZELVARO_CONNECT_API_BASE_URL, ZELVARO_MESSENGER_ALLOW_LIST), empty by default, and can be
// replaced at run time.
struct MessengerBuildSettings final {
  QString connectApiBaseUrl;
  QString allowList;
};
[[nodiscard]] const MessengerBuildSettings& messengerBuildSettings();
void setMessengerBuildSettings(MessengerBuildSettings settings);

// The messenger server's base address from the setting; throws runtime::StateError when it
// is missing or not an absolute HTTPS base address without credentials, query or fragment.
[[nodiscard]] QString resolveMessengerApiBaseUrl();
[[nodiscard]] QString resolveMessengerApiBaseUrl(const QString& setting);

// The allowed user ids of an allow-list text: trimmed, lower case, without empty entries and
// the all-zero GUID.
[[nodiscard]] QSet<QString> parseMessengerAllowList(const QString& allowList);

// The locale of the messenger's and of the sign-in package's own texts, which exist in
// English and Russian: "en" or "ru" (the language alone), "ru" for anything else.
[[nodiscard]] QString resolveMessengerLocale(const std::optional<QString>& locale);
[[nodiscard]] QString resolveLoginLocale(const QString& locale);

// What the settings need of the session; the central controller installs it. Absent parts
// give the neutral answer: no user, not signed in.
struct MessengerSession final {
  // The signed-in user's id; none while no user controller is registered.
  std::function<std::optional<QString>()> currentUserId;
  // The central controller is registered and its provider exists and is not anonymous.
  std::function<bool()> isSignedIn;
};

// Who sees the messenger: the user's own switch (a per-user setting) and the allow-list.
// Registered once for the application.
class MessengerSettingsController final : public reactive::Controller {
  Q_OBJECT

 public:
  static constexpr const char* kSettingName = "userAcc_messenger_enabled";

  explicit MessengerSettingsController(MessengerSession session = {});

  // Re-reads the user's switch; "true" and "false" set it, anything else clears it.
  void reload();
  // Switches at once, then stores the choice and reads it back.
  [[nodiscard]] QCoro::Task<> setEnabled(bool enabled);

  [[nodiscard]] std::optional<bool> enabledOverride() const { return override_; }
  [[nodiscard]] bool hasAccessRights() const;
  [[nodiscard]] bool isEnabled() const;
  [[nodiscard]] bool isAvailable() const;
  [[nodiscard]] const QSet<QString>& allowedUserIds() const { return allowed_; }

 signals:
  void changed();

 protected:
  void onInit() override;

 private:
  void setOverride(std::optional<bool> value);

  MessengerSession session_;
  QSet<QString> allowed_;
  std::optional<bool> override_;
};

}  // namespace model
