// The social sign-in kinds: PKCE pairs, request and verify bodies, and the provider buttons.
#include "login/social_auth_types.h"
#include "l10n/app_language.h"
#include "login/social_login_buttons.h"
#include "login/social_pkce.h"
#include "model/data_controller/small_services.h"
#include "tests/login/login_test_support.h"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

QString text(const Json& json, const char* key) {
  return QString::fromStdString(json.at(key).get<std::string>());
}

TEST(SocialPkce, ChallengeOfTheRfc7636ExampleVerifier) {
  // RFC 7636, appendix B.
  EXPECT_EQ(login::codeChallengeS256(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
            QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
  // No padding even where Base64 would pad (32 bytes give 43 characters).
  EXPECT_FALSE(login::codeChallengeS256(QStringLiteral("a")).contains(QLatin1Char('=')));
  EXPECT_EQ(login::codeChallengeS256(QStringLiteral("a")).size(), 43);
}

TEST(SocialPkce, RandomTextMapsEachIndexToTheAlphabet) {
  std::uint32_t next = 0;
  const QString all = login::socialRandomText(64, [&next] { return next++; });
  EXPECT_EQ(all, QString::fromLatin1(login::kSocialRandomAlphabet));
  // Only six bits of each draw count.
  EXPECT_EQ(login::socialRandomText(2, [] { return 64u + 1u; }), QStringLiteral("bb"));
}

TEST(SocialAuthKinds, EveryVkRequestDrawsANewStateAndVerifierWithItsChallenge) {
  logintest::ScopedDeviceStores stores;
  const auto settings = logintest::browserProviders();
  login::VkIdAuth kind;
  EXPECT_FALSE(kind.state().has_value());
  const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9_-]+$"));
  QStringList states;
  QStringList verifiers;
  for (int i = 0; i < 2; ++i) {
    const Json body = kind.requestParams();
    ASSERT_TRUE(kind.state() && kind.codeVerifier());
    EXPECT_EQ(kind.state()->size(), 32);
    EXPECT_EQ(kind.codeVerifier()->size(), 64);
    EXPECT_TRUE(alphabet.match(*kind.state()).hasMatch());
    EXPECT_TRUE(alphabet.match(*kind.codeVerifier()).hasMatch());
    // The sign-in body shape, with the state and the PKCE payload.
    EXPECT_EQ(text(body, "state"), *kind.state());
    EXPECT_EQ(text(body, "loginType"), QStringLiteral("VkId"));
    EXPECT_FALSE(body.at("register").get<bool>());
    const Json& payload = body.at("payload");
    std::vector<std::string> keys;
    for (const auto& [key, value] : payload.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"flow", "scope", "code_verifier", "code_challenge",
                                              "client_id"}));
    EXPECT_EQ(text(payload, "flow"), QStringLiteral("confidential"));
    EXPECT_EQ(text(payload, "scope"), QStringLiteral("email phone"));
    EXPECT_EQ(text(payload, "code_verifier"), *kind.codeVerifier());
    EXPECT_EQ(text(payload, "code_challenge"), login::codeChallengeS256(*kind.codeVerifier()));
    EXPECT_EQ(text(payload, "client_id"), QStringLiteral("vk-client"));
    states << *kind.state();
    verifiers << *kind.codeVerifier();
  }
  EXPECT_NE(states[0], states[1]);
  EXPECT_NE(verifiers[0], verifiers[1]);
}

TEST(SocialAuthKinds, VkVerifyBodyKeepsTheAnswersStateOrFallsBackToTheKinds) {
  logintest::ScopedDeviceStores stores;
  struct Case {
    const char* name;
    QString answerState;
    bool requested;     // the kind made a request first
    QString bodyState;  // "kind" for the kind's own
    bool stateInPayload;
  };
  const std::vector<Case> cases = {
      {"answer with state", QStringLiteral("from-link"), true, QStringLiteral("from-link"), false},
      {"answer without state", QString(), true, QStringLiteral("kind"), true},
      {"fresh kind, answer without state", QString(), false, QString(), false},
  };
  for (const Case& c : cases) {
    login::VkIdAuth kind;
    if (c.requested) (void)kind.requestParams();
    login::ZymSocialLoginResponse answer;
    answer.state = c.answerState;
    answer.code = QStringLiteral("code-1");
    answer.deviceId = QStringLiteral("device-1");
    answer.payload = Json{{"extra", 1}};
    const Json body = kind.getVerifyParams(answer);
    const QString expected = c.bodyState == QLatin1String("kind") ? *kind.state() : c.bodyState;
    EXPECT_EQ(text(body, "state"), expected) << c.name;
    EXPECT_EQ(text(body, "code"), QStringLiteral("code-1")) << c.name;
    EXPECT_EQ(text(body, "loginType"), QStringLiteral("VkId")) << c.name;
    const Json& payload = body.at("payload");
    EXPECT_EQ(payload.at("extra"), 1) << c.name;
    EXPECT_EQ(text(payload, "device_id"), QStringLiteral("device-1")) << c.name;
    EXPECT_EQ(payload.contains("state"), c.stateInPayload) << c.name;
    if (c.stateInPayload) EXPECT_EQ(text(payload, "state"), *kind.state()) << c.name;
    EXPECT_EQ(payload.contains("code_verifier"), c.requested) << c.name;
  }
}

TEST(SocialAuthKinds, KindsInOrderWithTheirMethodsAndAnalytics) {
  const auto kinds = login::allSocialAuthTypes();
  ASSERT_EQ(kinds.size(), 4u);
  struct Expected {
    const char* key;
    bool native;
    const char* request;
    const char* verify;
    std::optional<QString> analytics;
  };
  const std::vector<Expected> expected = {
      {"vk", false, "PhoneLoginRequestVK", "PhoneLoginVerifyVK", QStringLiteral("vk")},
      {"google", false, "PhoneLoginRequestGoogle", "PhoneLoginVerifyGoogle",
       QStringLiteral("google")},
      {"telegram", true, "", "LoginTelegram", std::nullopt},
      {"max", true, "", "LoginMax", QStringLiteral("max")},
  };
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(kinds[i]->key(), QString::fromLatin1(expected[i].key));
    EXPECT_EQ(kinds[i]->useNativeAuth(), expected[i].native) << expected[i].key;
    EXPECT_EQ(kinds[i]->requestMethodName(), QString::fromLatin1(expected[i].request));
    EXPECT_EQ(kinds[i]->verifyMethodName(), QString::fromLatin1(expected[i].verify));
    EXPECT_EQ(kinds[i]->analyticsMethod(), expected[i].analytics) << expected[i].key;
  }
}

TEST(SocialLoginButtons, OffersTheAllowedKindsAndSaysWhichAreNotConfigured) {
  logintest::ScopedDeviceStores stores;
  const auto settings = logintest::browserProviders();  // Telegram and MAX not configured
  l10n::AppLanguage::reset();
  const auto kinds = login::allSocialAuthTypes();
  struct Case {
    const char* name;
    bool forbiddenSocials;
    QStringList blocked;
    QStringList offered;
  };
  const std::vector<Case> cases = {
      {"all", false, {}, {"vk", "google", "telegram", "max"}},
      {"telegram blocked", false, {"telegram"}, {"vk", "google", "max"}},
      {"socials forbidden", true, {}, {"vk", "telegram", "max"}},
      {"all blocked", false, {"vk", "google", "telegram", "max"}, {}},
  };
  for (const Case& c : cases) {
    login::SocialLoginButtonsOptions options;
    options.forbiddenSocials = c.forbiddenSocials;
    options.isAvailable = [&c](const QString& key) { return !c.blocked.contains(key); };
    options.markAttempt = [](const std::optional<QString>&) {};
    login::SocialLoginButtons row(kinds, options, {});
    QStringList offered;
    for (const auto& kind : row.offered()) offered << kind->key();
    EXPECT_EQ(offered, c.offered) << c.name;
    ASSERT_EQ(row.buttons().size(), row.offered().size());
    for (std::size_t i = 0; i < row.buttons().size(); ++i) {
      const bool configured = row.offered()[i]->isConfigured();
      EXPECT_EQ(row.buttons()[i]->isEnabled(), configured) << c.name;
      if (!configured) {
        EXPECT_EQ(
            row.buttons()[i]->text(),
            QStringLiteral("%1 sign-in is not configured").arg(row.offered()[i]->socialName()));
      }
    }
  }
  // The labels of the configured kinds.
  login::SocialLoginButtons row(kinds,
                                {.isAvailable = [](const QString&) { return true; },
                                 .markAttempt = [](const std::optional<QString>&) {}},
                                {});
  EXPECT_EQ(row.buttons()[0]->text(), QStringLiteral("Login via VK"));
  EXPECT_EQ(row.buttons()[1]->text(), QStringLiteral("Sign in with Google"));
  EXPECT_LE(row.buttons()[0]->maximumWidth(), 220);
}

TEST(SocialLoginButtons, PressingTelegramClearsAPendingVkAttempt) {
  logintest::ScopedDeviceStores stores;
  const auto settings = logintest::browserProviders();
  const logintest::ScopedEnvironment telegram(
      {{"ZELVARO_TELEGRAM_BOT_ID", "1234567890"},
       {"ZELVARO_TELEGRAM_ORIGIN", "example.org"},
       {"ZELVARO_TELEGRAM_AUTH_URL", "https://oauth.provider.test"}});
  std::int64_t now = 1'000'000;
  QStringList reported;
  model::AnalyticsSocialLogin memory([&now] { return now; },
                                     [&reported](const QString& method) { reported << method; });
  QList<QString> chosen;
  login::SocialLoginButtons row(
      login::allSocialAuthTypes(),
      {.isAvailable = [](const QString&) { return true; },
       .markAttempt =
           [&memory](const std::optional<QString>& method) { memory.markAttempt(method); }},
      [&chosen](std::shared_ptr<login::SocialAuthType> kind) { chosen << kind->key(); });
  QTest::mouseClick(row.buttons()[0], Qt::LeftButton);  // VK
  QTest::mouseClick(row.buttons()[2], Qt::LeftButton);  // Telegram
  EXPECT_EQ(chosen, (QList<QString>{"vk", "telegram"}));
  memory.trackIfPending();
  EXPECT_TRUE(reported.isEmpty());

  QTest::mouseClick(row.buttons()[0], Qt::LeftButton);
  memory.trackIfPending();
  EXPECT_EQ(reported, QStringList{QStringLiteral("vk")});
}

}  // namespace
