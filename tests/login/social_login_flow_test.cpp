// Social sign-in against the local back-end: the browser flow with its kept state, the
// refusals, and the polling providers with an injected clock.
#include "backend/local_backend.h"
#include "login/social_login_attempts.h"
#include "login/social_login_provider.h"
#include "login/social_pkce.h"
#include "login/social_poll.h"
#include "tests/login/login_test_support.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

class SocialLoginFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start());
    provider_ = testsupport::providerFor(server_);
    testsupport::runTask(provider_->anonymousLogin());
  }
  void TearDown() override { server_.stop(); }

  // The provider's page: what the request step sent the user to, answered with a code.
  login::SocialLoginProvider::OpenUrl pageAnswering(const QString& code, QString* opened,
                                                    const QString& stateOverride = {}) {
    return [code, opened, stateOverride](
               QString url) -> QCoro::Task<std::optional<login::ZymSocialLoginResponse>> {
      *opened = url;
      login::ZymSocialLoginResponse answer;
      answer.state = stateOverride.isEmpty()
                         ? QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("state"))
                         : stateOverride;
      answer.code = code;
      co_return answer;
    };
  }

  testsupport::ScopedDataContext context_;
  logintest::ScopedDeviceStores stores_;
  logintest::ScopedEnvironment settings_ = logintest::browserProviders();
  backend::LocalBackend server_;
  std::shared_ptr<zym::ZymDataProvider> provider_;
};

TEST_F(SocialLoginFlowTest, BrowserSignInSendsTheChallengeAndTakesTheAnswerWithItsState) {
  server_.addSocialUser(QStringLiteral("vk"), QStringLiteral("code-7"),
                        QStringLiteral("vk-user@example.org"));
  provider_->setSaveToken(false);
  login::SocialLoginProvider social(provider_);
  auto kind = std::make_shared<login::AnalyticsTrackedAuth>(std::make_shared<login::VkIdAuth>(),
                                                            QStringLiteral("vk"));
  QString opened;
  EXPECT_TRUE(testsupport::runTask(
      social.processLogin(kind, nullptr, pageAnswering(QStringLiteral("code-7"), &opened))));

  EXPECT_TRUE(opened.startsWith(QStringLiteral("https://vk.provider.test/authorize?")));
  const auto vk = std::static_pointer_cast<login::VkIdAuth>(kind->wrapped());
  EXPECT_EQ(QUrlQuery(QUrl(opened)).queryItemValue(QStringLiteral("code_challenge")),
            login::codeChallengeS256(*vk->codeVerifier()));
  EXPECT_FALSE(provider_->isAnonymous());
  EXPECT_EQ(server_.loginOf(provider_->token()), QStringLiteral("vk-user@example.org"));
  // The verify step carried the verifier, which the server checked against the challenge.
  const auto verify = server_.requestsTo(QStringLiteral("/Api/Auth/PhoneLoginVerifyVK"));
  ASSERT_EQ(verify.size(), 1u);
  EXPECT_EQ(verify.front().json()["payload"]["code_verifier"], vk->codeVerifier()->toStdString());
  // Without "Remember me" the token is kept nowhere on the device; the state was used once.
  testsupport::spinFor(50ms);
  const auto& entries = stores_.credentials()->entries();
  for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
    EXPECT_NE(entry.value(), provider_->token()) << entry.key().toStdString();
  }
  EXPECT_FALSE(stores_.credentials()->entries().contains(
      login::SocialLoginAttempts::storageKey(QStringLiteral("vk"))));
}

TEST_F(SocialLoginFlowTest, AnswersWithAnotherStateOrNoAttemptAreRefusedBeforeTheServer) {
  server_.addSocialUser(QStringLiteral("google"), QStringLiteral("code-1"),
                        QStringLiteral("g@example.org"));
  login::SocialLoginProvider social(provider_);
  const QString anonymousToken = provider_->token();
  struct Case {
    const char* name;
    bool started;  // a request step ran on this device first
    QString answerState;
  };
  const std::vector<Case> cases = {
      {"another state", true, QStringLiteral("forged-state")},
      {"no state", true, QString()},
      {"nothing started", false, QStringLiteral("some-state")},
  };
  for (const Case& c : cases) {
    if (c.started) {
      QString opened;
      // The external browser: no answer now, the link brings it later.
      const auto none =
          [&opened](QString url) -> QCoro::Task<std::optional<login::ZymSocialLoginResponse>> {
        opened = url;
        co_return std::nullopt;
      };
      EXPECT_FALSE(testsupport::runTask(
          social.processLogin(std::make_shared<login::GoogleAuth>(), nullptr, none)))
          << c.name;
      EXPECT_FALSE(opened.isEmpty()) << c.name;
    }
    login::ZymSocialLoginResponse answer;
    answer.state = c.answerState;
    answer.code = QStringLiteral("code-1");
    try {
      testsupport::runTask(social.processVerify(std::make_shared<login::GoogleAuth>(), answer));
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const login::ZymSocialLoginException& refusal) {
      EXPECT_EQ(refusal.message(),
                QStringLiteral("This sign-in answer does not belong to the sign-in started on "
                               "this device. Please sign in again."))
          << c.name;
      EXPECT_EQ(refusal.methodName(), QStringLiteral("PhoneLoginVerifyGoogle")) << c.name;
    }
    EXPECT_TRUE(server_.requestsTo(QStringLiteral("/Api/Auth/PhoneLoginVerifyGoogle")).empty())
        << c.name;
    EXPECT_EQ(provider_->token(), anonymousToken) << c.name;
  }
}

TEST_F(SocialLoginFlowTest, RequestAndVerifyRefusalsNameTheMethod) {
  login::SocialLoginProvider social(provider_);
  QString opened;
  // A sign-in page off the provider's configured origin is never opened.
  server_.setSocialSignInPage(QStringLiteral("vk"), QStringLiteral("https://elsewhere.test/a"));
  EXPECT_THROW(
      testsupport::runTask(social.processLogin(std::make_shared<login::VkIdAuth>(), nullptr,
                                               pageAnswering(QString(), &opened))),
      login::ZymSocialLoginException);
  EXPECT_TRUE(opened.isEmpty());
  // An address that is not https yields no page and no error.
  server_.setSocialSignInPage(QStringLiteral("vk"), QStringLiteral("http://vk.provider.test/a"));
  EXPECT_FALSE(testsupport::runTask(social.processLogin(
      std::make_shared<login::VkIdAuth>(), nullptr, pageAnswering(QString(), &opened))));
  EXPECT_TRUE(opened.isEmpty());

  // Verify answers that do not sign in.
  struct Case {
    Json answer;
    QString message;
  };
  const std::vector<Case> cases = {
      {{{"errorCode", 0}, {"isAnonymous", true}, {"token", "t"}},
       QStringLiteral("Authorization verify returned anonymous session (PhoneLoginVerifyGoogle)")},
      {{{"errorCode", 403}, {"errorMessage", ""}},
       QStringLiteral("Authorization verify failed (PhoneLoginVerifyGoogle, errorCode 403)")},
      {{{"errorCode", 7}, {"errorMessage", "Banned"}}, QStringLiteral("Banned")},
  };
  for (const Case& c : cases) {
    server_.addRoute(
        "POST", QStringLiteral("/Api/Auth/PhoneLoginVerifyGoogle"),
        [&c](const backend::ReceivedRequest&) { return backend::BackendReply::json(c.answer); });
    testsupport::runTask(
        login::SocialLoginAttempts::remember(QStringLiteral("google"), QStringLiteral("s1")));
    login::ZymSocialLoginResponse answer;
    answer.state = QStringLiteral("s1");
    try {
      testsupport::runTask(social.processVerify(std::make_shared<login::GoogleAuth>(), answer));
      ADD_FAILURE() << c.message.toStdString();
    } catch (const login::ZymSocialLoginException& refusal) {
      EXPECT_EQ(refusal.message(), c.message);
    }
  }
  // No response: nothing is sent.
  EXPECT_FALSE(testsupport::runTask(
      social.processVerify(std::make_shared<login::GoogleAuth>(), std::nullopt)));
}

TEST_F(SocialLoginFlowTest, AProviderWithoutItsSettingsIsRefusedWithoutAskingTheServer) {
  const logintest::ScopedEnvironment none(
      std::vector<std::pair<const char*, QByteArray>>{{"ZELVARO_VK_CLIENT_ID", QByteArray()}});
  login::SocialLoginProvider social(provider_);
  QString opened;
  try {
    testsupport::runTask(social.processLogin(std::make_shared<login::VkIdAuth>(), nullptr,
                                             pageAnswering(QString(), &opened)));
    ADD_FAILURE() << "accepted";
  } catch (const login::ZymSocialLoginException& refusal) {
    EXPECT_EQ(refusal.message(), QStringLiteral("VK sign-in is not configured"));
  }
  EXPECT_TRUE(server_.requestsTo(QStringLiteral("/Api/Auth/PhoneLoginRequestVK")).empty());
}

// --- polling providers ---

// A clock that moves only when the poll pauses.
struct TestClock {
  std::chrono::system_clock::time_point now{std::chrono::seconds(1'700'000'000)};
  std::vector<std::chrono::milliseconds> pauses;
  std::function<void()> onPause;

  login::SocialPollClock clock() {
    return {[this] { return now; },
            [this](std::chrono::milliseconds pause) -> QCoro::Task<> {
              pauses.push_back(pause);
              now += pause;
              if (onPause) onPause();
              co_return;
            }};
  }
};

TEST_F(SocialLoginFlowTest, MaxPollsUntilConfirmedThenVerifiesWithTheNonce) {
  int polls = 0;
  server_.addRoute("POST", QStringLiteral("/Api/Auth/MaxPoll"),
                   [&polls](const backend::ReceivedRequest&) {
                     ++polls;
                     return backend::BackendReply::json(
                         {{"errorCode", polls < 3 ? 1 : 0}, {"isAnonymous", true}, {"token", ""}});
                   });
  login::MaxConfirmationClient client(provider_, QStringLiteral("league_bot"),
                                      QStringLiteral("12345678"),
                                      QStringLiteral("https://max.provider.test/"));
  EXPECT_EQ(client.nonce().size(), 32);
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(client.nonce()).hasMatch());

  QStringList tried;
  client.launchMax([&tried](const QString& address) {
    tried << address;
    return tried.size() == 2;  // the bot-name address does not open, the bot-id one does
  });
  EXPECT_EQ(tried, (QStringList{"https://max.provider.test/league_bot?startapp=" + client.nonce(),
                                "https://max.provider.test/12345678?startapp=" + client.nonce()}));
  EXPECT_THROW(client.launchMax([](const QString&) { return false; }), login::SocialPollFailure);

  TestClock clock;
  EXPECT_EQ(testsupport::runTask(client.waitForConfirmation(
                clock.clock(), std::make_shared<login::SocialPollCancel>())),
            login::SocialPollOutcome::confirmed);
  EXPECT_EQ(clock.pauses, (std::vector<std::chrono::milliseconds>{2s, 2s}));
  for (const auto& poll : server_.requestsTo(QStringLiteral("/Api/Auth/MaxPoll"))) {
    EXPECT_EQ(poll.json()["state"], client.nonce().toStdString());
  }

  Json verifyBody;
  server_.addRoute("POST", QStringLiteral("/Api/Auth/LoginMax"),
                   [this, &verifyBody](const backend::ReceivedRequest& request) {
                     verifyBody = request.json();
                     return backend::BackendReply::json(
                         {{"errorCode", 0},
                          {"isAnonymous", false},
                          {"token", server_.issueToken(false, "max@example.org").toStdString()}});
                   });
  login::SocialLoginProvider social(provider_);
  EXPECT_TRUE(testsupport::runTask(
      social.processVerify(std::make_shared<login::MaxAuth>(), client.response())));
  EXPECT_EQ(verifyBody["state"], client.nonce().toStdString());
  EXPECT_EQ(verifyBody["loginType"], "Max");
  EXPECT_FALSE(provider_->isAnonymous());
}

TEST_F(SocialLoginFlowTest, MaxPollingExpiresAfterNinetySecondsOrStopsWhenCancelled) {
  server_.addRoute("POST", QStringLiteral("/Api/Auth/MaxPoll"),
                   [](const backend::ReceivedRequest&) {
                     return backend::BackendReply::json({{"errorCode", 1}});
                   });
  login::MaxConfirmationClient client(provider_, QStringLiteral("league_bot"),
                                      QStringLiteral("12345678"),
                                      QStringLiteral("https://max.provider.test"));
  TestClock expiring;
  EXPECT_EQ(testsupport::runTask(client.waitForConfirmation(
                                     expiring.clock(), std::make_shared<login::SocialPollCancel>()),
                                 30s),
            login::SocialPollOutcome::expired);
  EXPECT_EQ(expiring.pauses.size(), 45u);  // 90 s of 2 s pauses
  EXPECT_EQ(server_.requestsTo(QStringLiteral("/Api/Auth/MaxPoll")).size(), 45u);

  server_.clearRequestLog();
  TestClock cancelled;
  auto cancel = std::make_shared<login::SocialPollCancel>();
  cancelled.onPause = [&cancelled, cancel] {
    if (cancelled.pauses.size() == 2) cancel->cancel();  // the user closes the dialog
  };
  EXPECT_EQ(testsupport::runTask(client.waitForConfirmation(cancelled.clock(), cancel)),
            login::SocialPollOutcome::cancelled);
  EXPECT_EQ(server_.requestsTo(QStringLiteral("/Api/Auth/MaxPoll")).size(), 2u);
}

// The Telegram client is a platform component; this one answers as Telegram would.
class ScriptedTelegram final : public login::TelegramLoginClient {
 public:
  int confirmAt = 0;  // the poll that answers true; 0 never
  bool opens = true;
  std::optional<Json> user;
  QString requestedPhone;
  int polls = 0;

  bool openTelegram() override { return opens; }
  QCoro::Task<> requestConfirmation(QString phone) override {
    requestedPhone = phone;
    co_return;
  }
  QCoro::Task<bool> isConfirmed() override { co_return ++polls == confirmAt; }
  QCoro::Task<std::optional<Json>> fetchUser() override { co_return user; }
};

TEST_F(SocialLoginFlowTest, TelegramConfirmationSucceedsExpiresOrIsCancelled) {
  const Json user = {{"id", 42},          {"first_name", "Ana"}, {"last_name", "Lee"},
                     {"username", "ana"}, {"photo_url", ""},     {"auth_date", 1700000000},
                     {"hash", "abc123"}};
  struct Case {
    const char* name;
    int confirmAt;
    bool cancelAfterFirst;
    bool hasUser;
    const char* outcome;  // "user", "none", "timeout"
    std::size_t pauses;
  };
  const std::vector<Case> cases = {
      {"confirmed on the third poll", 3, false, true, "user", 2},
      {"never confirmed", 0, false, true, "timeout", 30},
      {"confirmed without user data", 1, false, false, "timeout", 0},
      {"cancelled", 0, true, true, "none", 1},
  };
  for (const Case& c : cases) {
    ScriptedTelegram telegram;
    telegram.confirmAt = c.confirmAt;
    if (c.hasUser) telegram.user = user;
    TestClock clock;
    auto cancel = std::make_shared<login::SocialPollCancel>();
    if (c.cancelAfterFirst) clock.onPause = [cancel] { cancel->cancel(); };
    std::optional<Json> got;
    QString failure;
    try {
      got = testsupport::runTask(login::telegramConfirmUser(telegram, QStringLiteral("+60 12 345"),
                                                            clock.clock(), cancel));
    } catch (const login::SocialPollFailure& e) {
      failure = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(clock.pauses.size(), c.pauses) << c.name;
    EXPECT_EQ(telegram.requestedPhone, QStringLiteral("+60 12 345")) << c.name;
    const QString outcome = QString::fromLatin1(c.outcome);
    if (outcome == QLatin1String("user")) {
      ASSERT_TRUE(got.has_value()) << c.name;
      const login::ZymSocialLoginResponse answer = login::telegramResponseFrom(*got);
      EXPECT_EQ(answer.state, QStringLiteral("42"));
      EXPECT_EQ(answer.code, QStringLiteral("abc123"));
      EXPECT_EQ(answer.loginType, QStringLiteral("Telegram"));
      std::vector<std::string> keys;
      for (const auto& [key, value] : answer.payload->items()) keys.push_back(key);
      EXPECT_EQ(keys, (std::vector<std::string>{"id", "first_name", "last_name", "username",
                                                "photo_url", "auth_date", "hash", "raw_json"}));
    } else if (outcome == QLatin1String("timeout")) {
      EXPECT_EQ(failure, QStringLiteral("Login timeout")) << c.name;
    } else {
      EXPECT_FALSE(got.has_value()) << c.name;
      EXPECT_TRUE(failure.isEmpty()) << c.name;
    }
  }
}

}  // namespace
