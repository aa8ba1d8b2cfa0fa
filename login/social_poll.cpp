#include "login/social_poll.h"

#include "data_framework/provider/zym_data_provider.h"
#include "login/social_pkce.h"

#include <QCoroTimer>

namespace login {

SocialPollClock SocialPollClock::system() {
  return {
      [] { return std::chrono::system_clock::now(); },
      [](std::chrono::milliseconds pause) -> QCoro::Task<> { co_await QCoro::sleepFor(pause); }};
}

QCoro::Task<SocialPollOutcome> pollForConfirmation(SocialPollClock clock,
                                                   std::chrono::milliseconds timeout,
                                                   std::chrono::milliseconds interval,
                                                   std::shared_ptr<SocialPollCancel> cancel,
                                                   std::function<QCoro::Task<bool>()> ask) {
  const auto deadline = clock.now() + timeout;
  while (clock.now() < deadline) {
    if (cancel && cancel->isCancelled()) co_return SocialPollOutcome::cancelled;
    auto question = ask();
    if (co_await std::move(question)) co_return SocialPollOutcome::confirmed;
    if (cancel && cancel->isCancelled()) co_return SocialPollOutcome::cancelled;
    auto pause = clock.sleep(interval);
    co_await std::move(pause);
  }
  co_return cancel && cancel->isCancelled() ? SocialPollOutcome::cancelled
                                            : SocialPollOutcome::expired;
}

MaxConfirmationClient::MaxConfirmationClient(std::shared_ptr<zym::ZymDataProvider> provider,
                                             QString botName, QString botId, QString webUrl)
    : provider_(std::move(provider)),
      botName_(std::move(botName)),
      botId_(std::move(botId)),
      webUrl_(std::move(webUrl)),
      nonce_(secureRandomHex(16)) {
  while (webUrl_.endsWith(QLatin1Char('/'))) webUrl_.chop(1);
}

void MaxConfirmationClient::launchMax(const std::function<bool(const QString&)>& open) const {
  const QString start = QStringLiteral("?startapp=") + nonce_;
  for (const QString& address : {webUrl_ + QLatin1Char('/') + botName_ + start,
                                 webUrl_ + QLatin1Char('/') + botId_ + start, webUrl_}) {
    if (open(address)) return;
  }
  throw SocialPollFailure("Could not open MAX");
}

QCoro::Task<SocialPollOutcome> MaxConfirmationClient::waitForConfirmation(
    SocialPollClock clock, std::shared_ptr<SocialPollCancel> cancel) {
  auto provider = provider_;
  const QString nonce = nonce_;
  auto poll = pollForConfirmation(
      std::move(clock), kTimeout, kPollInterval, std::move(cancel),
      [provider, nonce]() -> QCoro::Task<bool> {
        nlohmann::ordered_json body = {{"state", nonce.toStdString()}};
        const QString label = QStringLiteral("MaxPoll");
        auto request = provider->requestSocialMethod(label, label, std::move(body));
        const zym::ZymLoginResponse answer = co_await std::move(request);
        co_return answer.errorCode == 0;
      });
  co_return co_await std::move(poll);
}

ZymSocialLoginResponse MaxConfirmationClient::response() const {
  ZymSocialLoginResponse response;
  response.state = nonce_;
  response.loginType = QStringLiteral("Max");
  return response;
}

TelegramLoginClient::~TelegramLoginClient() = default;

QCoro::Task<std::optional<nlohmann::ordered_json>> telegramConfirmUser(
    TelegramLoginClient& client, QString phoneNumber, SocialPollClock clock,
    std::shared_ptr<SocialPollCancel> cancel) {
  if (!client.openTelegram()) throw SocialPollFailure("Could not open Telegram");
  auto request = client.requestConfirmation(std::move(phoneNumber));
  co_await std::move(request);
  auto poll = pollForConfirmation(std::move(clock), kTelegramTimeout, kTelegramPollInterval, cancel,
                                  [&client]() -> QCoro::Task<bool> {
                                    auto ask = client.isConfirmed();
                                    co_return co_await std::move(ask);
                                  });
  const SocialPollOutcome outcome = co_await std::move(poll);
  if (outcome == SocialPollOutcome::cancelled) co_return std::nullopt;
  if (outcome == SocialPollOutcome::expired) throw SocialPollFailure("Login timeout");
  auto fetch = client.fetchUser();
  std::optional<nlohmann::ordered_json> user = co_await std::move(fetch);
  if (!user || !user->is_object()) throw SocialPollFailure("Login timeout");
  co_return user;
}

ZymSocialLoginResponse telegramResponseFrom(const nlohmann::ordered_json& user) {
  const auto text = [&user](const char* key) -> QString {
    const auto found = user.find(key);
    if (found == user.end() || found->is_null()) return {};
    if (found->is_string()) return QString::fromStdString(found->get<std::string>());
    return QString::fromStdString(found->dump());
  };
  ZymSocialLoginResponse response;
  response.state = text("id");
  response.code = text("hash");
  response.loginType = QStringLiteral("Telegram");
  nlohmann::ordered_json payload = nlohmann::ordered_json::object();
  for (const char* key :
       {"id", "first_name", "last_name", "username", "photo_url", "auth_date", "hash"}) {
    const auto found = user.find(key);
    payload[key] = found == user.end() ? nlohmann::ordered_json() : *found;
  }
  payload["raw_json"] = user.dump();
  response.payload = std::move(payload);
  return response;
}

}  // namespace login
