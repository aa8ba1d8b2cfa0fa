// Start-up sign-in, the sign-in methods and sign-out against the local back-end.
#include "tests/data_framework/provider/provider_fixture.h"

namespace providertest {
namespace {

using backend::BackendReply;
using zym::ZymApiException;
using zym::ZymLoginType;

constexpr const char* kGroupKey = "marnetto_SERVER_URL_main";

TEST_F(ProviderTest, FirstStartSignsInAnonymouslyAndOpensTheSignInPageBeforeTheDataLoad) {
  testsupport::runTask(provider->initialize());
  EXPECT_TRUE(provider->isAnonymous());
  EXPECT_TRUE(provider->token().isEmpty());
  QStringList announced;
  QObject::connect(provider.get(), &zym::ZymDataProvider::tokenChanges,
                   [&announced](const QString& token) { announced << token; });

  testsupport::runTask(provider->connect(controller));

  EXPECT_TRUE(provider->isAnonymous());
  EXPECT_TRUE(server.isTokenAnonymous(provider->token()));
  EXPECT_EQ(announced, QStringList{provider->token()});
  EXPECT_EQ(server.localeOf(provider->token()), "en");
  EXPECT_EQ(controller->events, (QStringList{"loginPage", "load"}));
  EXPECT_TRUE(server.requestsTo("/Api/Auth/CheckToken").empty());
  // An anonymous token is never kept.
  EXPECT_TRUE(credentials->entries().isEmpty());
  EXPECT_EQ(provider->activeConnects(), 0);
}

TEST_F(ProviderTest, AStoredValidTokenIsCheckedAndKept) {
  const QString token = server.issueToken(false, "coach@example.com");
  testsupport::runTask(credentials->write(kGroupKey, token));

  testsupport::runTask(provider->connect(controller));

  EXPECT_EQ(provider->token(), token);
  EXPECT_FALSE(provider->isAnonymous());
  EXPECT_EQ(controller->events, QStringList{"load"});
  EXPECT_TRUE(server.requestsTo("/Api/Auth/AnonymousLogin").empty());
  EXPECT_EQ(server.requestsTo("/Api/Auth/CheckToken").at(0).header("Authorization"), token);
}

TEST_F(ProviderTest, AnExpiredStoredTokenFallsBackToAnonymousSignIn) {
  testsupport::runTask(credentials->write(kGroupKey, "revoked-token"));
  testsupport::runTask(provider->connect(controller));
  EXPECT_NE(provider->token(), "revoked-token");
  EXPECT_TRUE(server.isTokenAnonymous(provider->token()));
  EXPECT_EQ(controller->events, (QStringList{"loginPage", "load"}));
}

TEST_F(ProviderTest, ErrorCodesOfTheTokenCheckAnswerKeepTheStoredToken) {
  struct Case {
    const char* name;
    nlohmann::ordered_json answer;
    bool expectAnonymous;
  };
  const std::vector<Case> cases = {
      // 402 counts as a success; the answer's token and flag are taken.
      {"402", {{"errorCode", 402}, {"token", "stored"}, {"isAnonymous", false}}, false},
      // Another code is ignored by connect: the stored token stays in use.
      {"5", {{"errorCode", 5}}, false},
      // An answer without "isAnonymous" counts as a signed-in user.
      {"no flag", {{"errorCode", 0}, {"token", "stored"}}, false},
  };
  for (const Case& c : cases) {
    provider = makeProvider();
    testsupport::runTask(credentials->write(kGroupKey, "stored"));
    server.failTimes("/Api/Auth/CheckToken", 1, BackendReply::json(c.answer));
    testsupport::runTask(provider->connect(controller));
    EXPECT_EQ(provider->token(), "stored") << c.name;
    EXPECT_EQ(provider->isAnonymous(), c.expectAnonymous) << c.name;
  }
  EXPECT_TRUE(server.requestsTo("/Api/Auth/AnonymousLogin").empty());
}

TEST_F(ProviderTest, TheTokenCheckFailsWithTheAnswersErrorCodeAlone) {
  provider->setToken("t");
  server.failTimes("/Api/Auth/CheckToken", 1, BackendReply::json({{"errorCode", 7}}));
  const auto failure = failureOf<ZymApiException>(provider->checkToken());
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->error().code, 7);
  EXPECT_EQ(failure->error().errorType, std::nullopt);
  EXPECT_EQ(failure->error().message, std::nullopt);
}

TEST_F(ProviderTest, TheVersionCheckShowsItsNoticeWithoutHoldingUpTheConnect) {
  struct Case {
    int result;
    QStringList shown;
  };
  zym::ZymDataProvider::textUpdateRequired() = "Application update required";
  const std::vector<Case> cases = {
      {2, {"Application update required"}},
      {1, {zym::ZymDataProvider::textNewVersionAvailable()}},
      {0, {}},
  };
  for (const Case& c : cases) {
    controller = std::make_shared<TestController>();
    provider = makeProvider();
    server.setVersionCheckResult(c.result);
    server.clearRequestLog();
    testsupport::runTask(provider->connect(controller));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return !server.requestsTo("/Api/Auth/CheckVersion").empty(); }));
    testsupport::spinFor(30ms);
    EXPECT_EQ(controller->shown, c.shown) << c.result;
    const auto check = server.requestsTo("/Api/Auth/CheckVersion").at(0);
    EXPECT_EQ(check.query.queryItemValue("platform"), "windows");
    EXPECT_EQ(check.query.queryItemValue("appId"), "marnetto");
    EXPECT_EQ(check.query.queryItemValue("version"), "1.9.620");
  }
}

TEST_F(ProviderTest, AVersionCheckPastItsBoundCountsAsUpToDate) {
  zym::ZymProviderTimings timings = provider->timings();
  timings.versionCheckBound = 50ms;
  provider->setTimings(timings);
  server.neverAnswer("/Api/Auth/CheckVersion");
  server.setVersionCheckResult(2);
  testsupport::runTask(provider->connect(controller));
  EXPECT_EQ(controller->events, (QStringList{"loginPage", "load"}));
  EXPECT_EQ(testsupport::runTask(provider->checkVersion()), 0);
  testsupport::spinFor(30ms);
  EXPECT_TRUE(controller->shown.isEmpty());
}

TEST_F(ProviderTest, AnOfflineStartSkipsTheServerAndLoadsAtOnce) {
  provider->setOnlineConnect(false);
  testsupport::runTask(provider->connect(controller));
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_EQ(controller->events, QStringList{"load"});
}

TEST_F(ProviderTest, PhoneSignInWithACodeStoresTheUsersToken) {
  const QString phone = "+60123456789";
  server.setPhoneCode(phone, "4711");
  testsupport::runTask(provider->anonymousLogin());
  const QString anonymous = provider->token();

  const auto asked =
      testsupport::runTask(provider->phoneLoginPassword(ZymLoginType::phone, phone, QString()));
  EXPECT_EQ(asked.errorCode, 0);
  EXPECT_EQ(server.codeRequests(), QStringList{phone});
  EXPECT_EQ(provider->token(), anonymous);  // asking for a code keeps the session

  const auto wrong = testsupport::runTask(provider->phoneLogin(QString(), phone, "0000"));
  EXPECT_EQ(wrong.errorCode, backend::kSignInWrongCode);
  EXPECT_EQ(provider->token(), anonymous);

  const auto signedIn = testsupport::runTask(provider->phoneLogin("n3w-Pass", phone, "4711"));
  EXPECT_EQ(signedIn.errorCode, 0);
  EXPECT_FALSE(provider->isAnonymous());
  EXPECT_EQ(server.loginOf(provider->token()), phone);
  ASSERT_TRUE(testsupport::waitUntil([&] { return credentials->entries().contains(kGroupKey); }));
  EXPECT_EQ(credentials->entries().value(kGroupKey), provider->token());

  const auto body = server.requestsTo("/Api/Auth/PhoneLogin").back().json();
  EXPECT_EQ(body.dump(),
            R"({"phoneNumber":"+60123456789","securityCode":"4711","loginType":"","register":true,)"
            R"("newPassword":"n3w-Pass","code":null,"state":null,"deviceId":null,"payload":null})");
}

TEST_F(ProviderTest, PasswordSignInStoresTheTokenBeforeItReturns) {
  server.addUser("coach@example.com", "s3cret!");
  const auto answer = testsupport::runTask(
      provider->phoneLoginPassword(ZymLoginType::email, "coach@example.com", "s3cret!"));
  EXPECT_EQ(answer.errorCode, 0);
  EXPECT_EQ(credentials->entries().value(kGroupKey), provider->token());
  const auto body = server.requestsTo("/Api/Auth/PhoneLoginRequestSMS").back().json();
  EXPECT_EQ(body["loginType"], "email");
  EXPECT_EQ(body["register"], false);

  const auto refused = testsupport::runTask(
      provider->phoneLoginPassword(ZymLoginType::email, "coach@example.com", "wrong"));
  EXPECT_EQ(refused.errorCode, backend::kSignInWrongPassword);
}

TEST_F(ProviderTest, APasswordSignInThatCannotStoreItsTokenChangesNothing) {
  server.addUser("coach@example.com", "s3cret!");
  testsupport::runTask(provider->anonymousLogin());
  const QString before = provider->token();
  QStringList announced;
  QStringList storedWhenAnnounced;
  QObject::connect(provider.get(), &zym::ZymDataProvider::tokenChanges, [&](const QString& token) {
    announced << token;
    storedWhenAnnounced << credentials->entries().value(kGroupKey);
  });

  credentials->setRefusing(true);  // a locked keychain
  EXPECT_THROW((void)testsupport::runTask(provider->phoneLoginPassword(
                   ZymLoginType::email, "coach@example.com", "s3cret!")),
               credentials::CredentialError);
  EXPECT_EQ(provider->token(), before);
  EXPECT_TRUE(provider->isAnonymous());
  EXPECT_TRUE(announced.isEmpty());

  credentials->setRefusing(false);
  (void)testsupport::runTask(
      provider->phoneLoginPassword(ZymLoginType::email, "coach@example.com", "s3cret!"));
  EXPECT_FALSE(provider->isAnonymous());
  EXPECT_EQ(announced, QStringList{provider->token()});
  EXPECT_EQ(storedWhenAnnounced, QStringList{provider->token()});
}

[[nodiscard]] QCoro::Task<> signInWith(std::shared_ptr<zym::ZymDataProvider> provider,
                                       QString method, backend::LocalBackend* server) {
  if (method == "code") {
    server->setPhoneCode("+60123456789", "4711");
    auto signIn = provider->phoneLogin(QString(), "+60123456789", "4711");
    (void)co_await std::move(signIn);
  } else if (method == "password") {
    server->addUser("coach@example.com", "pw");
    auto signIn = provider->phoneLoginPassword(ZymLoginType::email, "coach@example.com", "pw");
    (void)co_await std::move(signIn);
  } else if (method == "social") {
    auto signIn = provider->requestSocialMethod("google", "GoogleLogin", {});
    (void)co_await std::move(signIn);
  } else {
    auto signIn = provider->anonymousLogin();
    (void)co_await std::move(signIn);
  }
}

TEST_F(ProviderTest, EverySignInEitherTakesAndAnnouncesItsTokenOrLeavesTheSessionAlone) {
  struct Case {
    QString method;
    bool storeLocked;
    bool signedIn;  // else the session before stays, unannounced
    bool stored;
  };
  const std::vector<Case> cases = {
      {"code", false, true, true},       {"code", true, true, false},
      {"password", false, true, true},   {"password", true, false, false},
      {"social", false, true, true},     {"social", true, true, false},
      {"anonymous", false, true, false}, {"anonymous", true, true, false},
  };
  server.addRoute("POST", "/Api/Auth/GoogleLogin", [this](const backend::ReceivedRequest&) {
    return BackendReply::json({{"token", server.issueToken(false, "g@example.com").toStdString()},
                               {"isAnonymous", false}});
  });
  for (const Case& c : cases) {
    const std::string name = c.method.toStdString() + (c.storeLocked ? ", locked" : "");
    credentials = std::make_shared<credentials::MemoryCredentialStore>();
    provider = makeProvider();
    testsupport::runTask(provider->anonymousLogin());
    const QString before = provider->token();
    QStringList announced;
    const auto listening =
        QObject::connect(provider.get(), &zym::ZymDataProvider::tokenChanges,
                         [&announced](const QString& token) { announced << token; });
    credentials->setRefusing(c.storeLocked);

    try {
      testsupport::runTask(signInWith(provider, c.method, &server));
    } catch (const credentials::CredentialError&) {
      EXPECT_FALSE(c.signedIn) << name;
    }
    if (c.stored) {  // code and social sign-in do not wait for the write
      const auto stored = [&] { return credentials->entries().contains(kGroupKey); };
      EXPECT_TRUE(testsupport::waitUntil(stored)) << name;
    }

    if (c.signedIn) {
      EXPECT_NE(provider->token(), before) << name;
      EXPECT_EQ(announced, QStringList{provider->token()}) << name;
    } else {
      EXPECT_EQ(provider->token(), before) << name;
      EXPECT_TRUE(announced.isEmpty()) << name;
    }
    EXPECT_EQ(credentials->entries().value(kGroupKey), c.stored ? provider->token() : QString())
        << name;
    QObject::disconnect(listening);
  }
}

[[nodiscard]] QCoro::Task<> recordShown(QStringList* shown, QString text) {
  *shown << text;
  co_return;
}

TEST_F(ProviderTest, APhoneSignInThatFailsShowsAnErrorAndAnswersAFailure) {
  QStringList shown;
  zym::ZymDataProvider::showError() = [&shown](QString text) {
    return recordShown(&shown, std::move(text));
  };
  testsupport::runTask(provider->anonymousLogin());
  const QString before = provider->token();
  server.failTimes("/Api/Auth/PhoneLogin", 1, BackendReply::error(500, "crash"));

  const auto answer = testsupport::runTask(provider->phoneLogin(QString(), "+6011", "1234"));

  EXPECT_EQ(shown, QStringList{"An error occurred. Please try again."});
  EXPECT_TRUE(answer.isError);
  EXPECT_EQ(answer.errorCode, 500);
  EXPECT_TRUE(answer.token.isEmpty());
  EXPECT_TRUE(answer.isAnonymous);
  EXPECT_EQ(provider->token(), before);
}

TEST_F(ProviderTest, SocialSignInStepsKeepTheTokenAndTurnFailuresIntoAnswers) {
  server.addRoute("POST", "/Api/Auth/GoogleLogin", [this](const backend::ReceivedRequest& request) {
    if (request.json().value("code", "") != "oauth-code") {
      return BackendReply::error(400, "Invalid grant");
    }
    return BackendReply::json({{"token", server.issueToken(false, "g@example.com").toStdString()},
                               {"isAnonymous", false},
                               {"errorCode", 0}});
  });
  // Without "Remember me" the session is taken but never stored.
  provider->setSaveToken(false);
  auto answer = testsupport::runTask(
      provider->requestSocialMethod("google", "GoogleLogin", {{"code", "oauth-code"}}));
  EXPECT_EQ(answer.errorCode, 0);
  EXPECT_FALSE(provider->isAnonymous());
  testsupport::spinFor(std::chrono::milliseconds(50));
  EXPECT_FALSE(credentials->entries().contains(kGroupKey));

  provider->setSaveToken(true);
  answer = testsupport::runTask(
      provider->requestSocialMethod("google", "GoogleLogin", {{"code", "oauth-code"}}));
  EXPECT_EQ(answer.errorCode, 0);
  ASSERT_TRUE(testsupport::waitUntil([&] { return credentials->entries().contains(kGroupKey); }));

  const QString before = provider->token();
  const auto refused = testsupport::runTask(
      provider->requestSocialMethod("google", "GoogleLogin", {{"code", "stolen"}}));
  EXPECT_TRUE(refused.isError);
  EXPECT_EQ(refused.errorCode, 400);
  EXPECT_EQ(refused.errorMessage, "Invalid grant");
  EXPECT_TRUE(refused.isAnonymous);
  EXPECT_EQ(provider->token(), before);
}

TEST_F(ProviderTest, SignOutEndsTheSessionForgetsStoredTokensAndSignsInAnonymously) {
  server.addUser("coach@example.com", "pw");
  (void)testsupport::runTask(
      provider->phoneLoginPassword(ZymLoginType::email, "coach@example.com", "pw"));
  const QString signedIn = provider->token();
  testsupport::runTask(credentials->write("marnetto", "older-version-token"));

  EXPECT_TRUE(testsupport::runTask(provider->logout(controller)));

  EXPECT_FALSE(server.isTokenValid(signedIn));
  EXPECT_TRUE(credentials->entries().isEmpty());
  EXPECT_TRUE(provider->isAnonymous());
  EXPECT_TRUE(server.isTokenAnonymous(provider->token()));
  EXPECT_EQ(server.requestsTo("/Api/Auth/Logout").at(0).header("Authorization"), signedIn);
}

TEST_F(ProviderTest, SetLocaleAnswersTheErrorCodeAndZeroForRefusals) {
  testsupport::runTask(provider->anonymousLogin());
  EXPECT_EQ(testsupport::runTask(provider->setLocale("ms")), 0);
  EXPECT_EQ(server.localeOf(provider->token()), "ms");
  server.failTimes("/Api/Auth/SetLocale", 1, BackendReply::json({{"errorCode", 3}}));
  EXPECT_EQ(testsupport::runTask(provider->setLocale("th")), 3);
  server.failTimes("/Api/Auth/SetLocale", 1, BackendReply::error(404, "gone"));
  EXPECT_EQ(testsupport::runTask(provider->setLocale("th")), 0);
}

}  // namespace
}  // namespace providertest
