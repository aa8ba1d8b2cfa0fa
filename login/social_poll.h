#pragma once

#include "login/zym_social_login_response.h"

#include <QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zym {
class ZymDataProvider;
}

namespace login {

// The wall clock and the pause of a polling sign-in; tests pass their own.
struct SocialPollClock final {
  std::function<std::chrono::system_clock::time_point()> now;
  std::function<QCoro::Task<>(std::chrono::milliseconds)> sleep;

  // The system clock and a timer pause on the event loop.
  [[nodiscard]] static SocialPollClock system();
};

// Set when the user closes the dialog: the poll stops at its next step.
class SocialPollCancel final {
 public:
  void cancel() { cancelled_ = true; }
  [[nodiscard]] bool isCancelled() const { return cancelled_; }

 private:
  bool cancelled_ = false;
};

enum class SocialPollOutcome { confirmed, expired, cancelled };

// Asks until it answers true, the time-out (from now) has passed, or the poll is cancelled;
// waits `interval` after each negative answer. Each answer is awaited before the pause, so a
// slow server stretches the interval. Failures of `ask` pass on.
[[nodiscard]] QCoro::Task<SocialPollOutcome> pollForConfirmation(
    SocialPollClock clock, std::chrono::milliseconds timeout, std::chrono::milliseconds interval,
    std::shared_ptr<SocialPollCancel> cancel, std::function<QCoro::Task<bool>()> ask);

// The MAX confirmation: the messenger is opened with a fresh nonce, then the server is asked
// ("MaxPoll") until the user confirmed there.
class MaxConfirmationClient final {
 public:
  static constexpr std::chrono::seconds kTimeout{90};
  static constexpr std::chrono::seconds kPollInterval{2};

  // `webUrl` is the MAX messenger's web application; the nonce is 16 secure random bytes.
  MaxConfirmationClient(std::shared_ptr<zym::ZymDataProvider> provider, QString botName,
                        QString botId, QString webUrl);

  [[nodiscard]] const QString& nonce() const { return nonce_; }
  // Opens, in this order, "<web>/<bot name>?startapp=<nonce>", "<web>/<bot id>?startapp=
  // <nonce>", then the bare address, stopping at the first the platform opens; throws
  // "Could not open MAX" when none opens.
  void launchMax(const std::function<bool(const QString&)>& open) const;
  [[nodiscard]] QCoro::Task<SocialPollOutcome> waitForConfirmation(
      SocialPollClock clock, std::shared_ptr<SocialPollCancel> cancel);
  // The answer that the verify step "LoginMax" takes.
  [[nodiscard]] ZymSocialLoginResponse response() const;

 private:
  std::shared_ptr<zym::ZymDataProvider> provider_;
  QString botName_;
  QString botId_;
  QString webUrl_;
  QString nonce_;
};

// The phone-confirmation protocol of Telegram's website sign-in, one session per object.
class TelegramLoginClient {
 public:
  virtual ~TelegramLoginClient();
  // Opens the Telegram application; false when it cannot be opened.
  [[nodiscard]] virtual bool openTelegram() = 0;
  // Asks Telegram to confirm a sign-in for the phone number ("+" and blanks removed).
  [[nodiscard]] virtual QCoro::Task<> requestConfirmation(QString phoneNumber) = 0;
  [[nodiscard]] virtual QCoro::Task<bool> isConfirmed() = 0;
  // The signed user data ("id", "first_name", ..., "hash"), or none.
  [[nodiscard]] virtual QCoro::Task<std::optional<nlohmann::ordered_json>> fetchUser() = 0;
};

// Telegram's confirmation polls: 60 s from the request, 2 s apart.
inline constexpr std::chrono::seconds kTelegramTimeout{60};
inline constexpr std::chrono::seconds kTelegramPollInterval{2};

// Opens Telegram, requests the confirmation, polls, then fetches the user. None when
// cancelled; throws "Login timeout" when not confirmed in time or no user data came.
[[nodiscard]] QCoro::Task<std::optional<nlohmann::ordered_json>> telegramConfirmUser(
    TelegramLoginClient& client, QString phoneNumber, SocialPollClock clock,
    std::shared_ptr<SocialPollCancel> cancel);

// The answer that the verify step "LoginTelegram" takes: the user's id as the state, the
// hash as the code, the user data (and its raw text) as the payload.
[[nodiscard]] ZymSocialLoginResponse telegramResponseFrom(const nlohmann::ordered_json& user);

// A sign-in that did not finish in time, or a messenger that could not be opened.
class SocialPollFailure final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace login
