// Where tokens live: per server group in the credential store, moved once out of the
// preferences of older versions; the server address preference; 401 hand-off.
#include "tests/data_framework/provider/provider_fixture.h"

namespace providertest {
namespace {

using backend::BackendReply;
using zym::ZymApiException;
using zym::ZymUnauthorizedDispatch;

TEST_F(ProviderTest, EachServerGroupHasATokenKeyOfItsOwn) {
  servers->add("https://a.example", "main");
  servers->add("https://b.example", "main");
  servers->add("https://test.example:5077", "test");
  const std::vector<std::pair<QString, QString>> cases = {
      {"https://a.example", "marnetto_SERVER_URL_main"},
      {"https://b.example", "marnetto_SERVER_URL_main"},
      {"https://test.example:5077", "marnetto_SERVER_URL_test"},
      {"https://unlisted.example", "marnetto_SERVER_URL_"},
  };
  for (const auto& [address, key] : cases) {
    servers->setCurrentServer(address);
    EXPECT_EQ(provider->currentServerTokenKey(), key) << address.toStdString();
  }
  EXPECT_FALSE(servers->serverIs("test"));
  servers->setCurrentServer("https://test.example:5077");
  EXPECT_TRUE(servers->serverIs("test"));
}

TEST_F(ProviderTest, SwitchingWithinAGroupKeepsTheUserSignedInAndTheTestServerHasItsOwn) {
  servers->add("https://b.example", "main");
  servers->add("https://test.example:5077", "test");
  server.addUser("coach@example.com", "pw");
  (void)testsupport::runTask(
      provider->phoneLoginPassword(zym::ZymLoginType::email, "coach@example.com", "pw"));
  const QString mainToken = provider->token();

  servers->setCurrentServer("https://b.example");
  testsupport::runTask(provider->getCurrentServerToken());
  EXPECT_EQ(provider->token(), mainToken);
  EXPECT_FALSE(provider->isAnonymous());

  servers->setCurrentServer("https://test.example:5077");
  testsupport::runTask(provider->getCurrentServerToken());
  EXPECT_TRUE(provider->token().isEmpty());
  provider->setToken("test-server-token");
  testsupport::runTask(provider->saveCurrentServerToken());

  servers->setCurrentServer(server.baseUrl());
  testsupport::runTask(provider->getCurrentServerToken());
  EXPECT_EQ(provider->token(), mainToken);
  EXPECT_EQ(credentials->entries().value("marnetto_SERVER_URL_test"), "test-server-token");
}

TEST_F(ProviderTest, ATokenOfAnOlderVersionIsUsedAndRemovedWithTheGroupToken) {
  testsupport::runTask(credentials->write("marnetto", "old-key-token"));
  testsupport::runTask(provider->initialize());
  EXPECT_EQ(provider->token(), "old-key-token");
  EXPECT_FALSE(provider->isAnonymous());
  testsupport::runTask(provider->resetCurrentServerToken());
  EXPECT_FALSE(credentials->entries().contains("marnetto"));
}

TEST_F(ProviderTest, TokensLeftInThePreferencesMoveOnceToTheCredentialStore) {
  preferences->setString("marnetto_SERVER_URL_main", "plain-text-token");
  preferences->setString("marnetto", "older-plain-token");

  testsupport::runTask(provider->initialize());

  EXPECT_EQ(provider->token(), "plain-text-token");
  EXPECT_EQ(credentials->entries().value("marnetto_SERVER_URL_main"), "plain-text-token");
  EXPECT_FALSE(preferences->contains("marnetto_SERVER_URL_main"));
  // The older key is only read when the group has nothing.
  EXPECT_TRUE(preferences->contains("marnetto"));

  testsupport::runTask(provider->resetCurrentServerToken());
  EXPECT_FALSE(preferences->contains("marnetto"));
  EXPECT_TRUE(credentials->entries().isEmpty());
}

TEST_F(ProviderTest, APlainCopyOfAnOlderVersionGoesOnceTheCredentialStoreHoldsTheToken) {
  struct Case {
    const char* key;  // the key the token is read under
    const char* name;
  };
  const std::vector<Case> cases = {{"marnetto_SERVER_URL_main", "group key"},
                                   {"marnetto", "key of older versions"}};
  for (const Case& c : cases) {
    credentials = std::make_shared<credentials::MemoryCredentialStore>();
    provider = makeProvider();
    testsupport::runTask(credentials->write(c.key, "protected-token"));
    preferences->setString(c.key, "plain-text-token");

    testsupport::runTask(provider->initialize());

    EXPECT_EQ(provider->token(), "protected-token") << c.name;
    EXPECT_FALSE(preferences->contains(c.key)) << c.name;
    EXPECT_EQ(credentials->entries().value(c.key), "protected-token") << c.name;
  }
}

TEST_F(ProviderTest, ATokenStaysInThePreferencesWhenTheCredentialStoreRefusesIt) {
  preferences->setString("marnetto_SERVER_URL_main", "plain-text-token");
  credentials->setRefusing(true);
  testsupport::runTask(provider->initialize());
  // Never lost: still where it was, to be moved on a later start.
  EXPECT_TRUE(preferences->contains("marnetto_SERVER_URL_main"));
  EXPECT_TRUE(provider->isAnonymous());
}

TEST_F(ProviderTest, TheStoredServerAddressIsUsedOnlyWhileItIsListed) {
  const QString other = "https://b.example";
  servers->add(other, "main");
  servers->add("https://test.example:5077", "test");

  testsupport::runTask(provider->saveServerAddress(other));
  EXPECT_EQ(provider->serverUri(), server.baseUrl());  // saving does not switch
  testsupport::runTask(provider->loadServerAddress());
  EXPECT_EQ(provider->serverUri(), other);
  EXPECT_EQ(servers->currentServer(), other);

  preferences->setString("marnetto_SERVER_URL", "https://removed.example");
  servers->setCurrentServer(server.baseUrl());
  testsupport::runTask(provider->loadServerAddress());
  EXPECT_EQ(provider->serverUri(), server.baseUrl());
  EXPECT_EQ(preferences->getString("marnetto_SERVER_URL"), server.baseUrl());

  testsupport::runTask(provider->setServerByName("main"));
  EXPECT_EQ(preferences->getString("marnetto_SERVER_URL"), other);  // the last of the group
  testsupport::runTask(provider->setServerByName("staging"));
  EXPECT_EQ(preferences->getString("marnetto_SERVER_URL"), "");
  testsupport::runTask(provider->loadServerAddress());
  EXPECT_EQ(provider->serverUri(), server.baseUrl());
}

[[nodiscard]] QCoro::Task<> countExpiry(int* calls, zym::ZymApiException) {
  ++*calls;
  co_return;
}

TEST_F(ProviderTest, A401OfTheCurrentSignInReachesTheExpiryHandlerAtMostOncePerTenSeconds) {
  int calls = 0;
  auto now = std::chrono::system_clock::time_point(std::chrono::hours(1000));
  ZymUnauthorizedDispatch::setHandler(
      [&calls](zym::ZymApiException failure) { return countExpiry(&calls, std::move(failure)); });
  ZymUnauthorizedDispatch::setClock([&now] { return now; });
  server.failAlways("/Api/TestTeam", BackendReply::unauthorized());
  provider->setToken("current");
  provider->setIsAnonymous(false);

  bool routed = false;
  try {
    (void)testsupport::runTask(listCall("/Api/TestTeam"));
  } catch (const ZymApiException& e) {
    EXPECT_EQ(e.error().code, 401);
    routed = ZymUnauthorizedDispatch::isRouted(e);
  }
  EXPECT_TRUE(routed);
  EXPECT_EQ(calls, 1);

  now += std::chrono::seconds(3);
  (void)failureOf<ZymApiException>(listCall("/Api/TestTeam"));
  EXPECT_EQ(calls, 1);

  now += std::chrono::seconds(8);  // 11 s after the first
  (void)failureOf<ZymApiException>(listCall("/Api/TestTeam"));
  EXPECT_EQ(calls, 2);
}

TEST_F(ProviderTest, A401OfAnEarlierOrAnonymousSignInNeverEndsThePresentOne) {
  int calls = 0;
  ZymUnauthorizedDispatch::setHandler(
      [&calls](zym::ZymApiException failure) { return countExpiry(&calls, std::move(failure)); });
  server.failAlways("/Api/TestTeam", BackendReply::unauthorized());
  const QString url = server.baseUrl() + "/Api/TestTeam";
  provider->setToken("current");
  provider->setIsAnonymous(false);

  // A request that went out with the previous sign-in's token.
  const auto failure = failureOf<ZymApiException>(provider->baseRequestList(
      url, {{"Authorization", "previous"}}, "POST", nlohmann::ordered_json::object(), url));
  ASSERT_TRUE(failure);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(logMentions("[zym_data] 401 на запрос прежней сессии — текущую не трогаем"));

  provider->setIsAnonymous(true);
  (void)failureOf<ZymApiException>(listCall("/Api/TestTeam"));
  EXPECT_EQ(calls, 0);
  // A single call's 401 is never handed on.
  provider->setIsAnonymous(false);
  server.failTimes("/Api/Auth/SetLocale", 1, BackendReply::unauthorized());
  EXPECT_EQ(testsupport::runTask(provider->setLocale("en")), 0);
  EXPECT_EQ(calls, 0);
}

[[nodiscard]] QCoro::Task<> failingHandler(zym::ZymApiException) {
  throw std::runtime_error("handler broke");
  co_return;
}

TEST_F(ProviderTest, AFailingExpiryHandlerIsLoggedAndTheCallerSeesOnlyThe401) {
  ZymUnauthorizedDispatch::setHandler(&failingHandler);
  server.failAlways("/Api/TestTeam", BackendReply::unauthorized());
  provider->setToken("current");
  provider->setIsAnonymous(false);
  const auto failure = failureOf<ZymApiException>(listCall("/Api/TestTeam"));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->error().code, 401);
  EXPECT_TRUE(logMentions("[zym_data] обработчик 401 упал: handler broke"));
}

}  // namespace
}  // namespace providertest
