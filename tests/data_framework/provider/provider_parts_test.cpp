// The parts of the server connection on their own: the calls read the session their owner
// keeps, the address picks by group, the token store reads per group and moves old copies.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "data_framework/provider/zym_server_address.h"
#include "data_framework/provider/zym_token_store.h"
#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_http_calls.h"
#include "data_framework/transport/zym_server_params.h"
#include "data_framework/transport/zym_session.h"
#include "platform/credentials/memory_credential_store.h"
#include "platform/preferences/preference_store.h"
#include "tests/support/event_loop.h"

namespace providertest {
namespace {

using zym::ZymHeaders;

TEST(HttpCallsTest, HeadersFollowTheSessionTheOwnerKeeps) {
  zym::ZymSession session;
  const zym::ZymHttpCalls calls(session, "2.0.1");
  EXPECT_EQ(calls.authorizationHeader(),
            (ZymHeaders{{"X-Zym-Protocol-Version", "1"}, {"X-Zym-App-Version", "2.0.1"}}));
  session.token = "abc";
  EXPECT_EQ(calls.authorizationHeader(), (ZymHeaders{{"Authorization", "abc"},
                                                     {"X-Zym-Protocol-Version", "1"},
                                                     {"X-Zym-App-Version", "2.0.1"}}));
}

TEST(HttpCallsTest, OnlyConnectsInFlightCount) {
  const zym::ZymSession session;
  zym::ZymHttpCalls calls(session, {});
  calls.connectStarted();
  calls.connectStarted();
  calls.connectEnded();
  EXPECT_EQ(calls.activeConnects(), 1);
}

TEST(HttpCallsTest, ServerAnswersAreNeverWorthAnotherConnectAttempt) {
  const auto refused = std::make_exception_ptr(zym::ZymApiException(
      {.errorType = zym::ZymHttpFailureKind::badResponse, .code = 404, .message = "nope"}));
  const auto unreachable = std::make_exception_ptr(zym::ZymApiException(
      {.errorType = zym::ZymHttpFailureKind::connectionError, .message = "down"}));
  EXPECT_FALSE(zym::ZymHttpCalls::shouldRetryAuthConnect(refused));
  EXPECT_TRUE(zym::ZymHttpCalls::shouldRetryAuthConnect(unreachable));
}

class AddressAndTokensTest : public ::testing::Test {
 public:
  void SetUp() override {
    preferences = preferences::PreferenceStore::open(dir.filePath("preferences.sqlite"));
    servers->add("https://a.example", "main");
    servers->add("https://b.example", "main");
    servers->add("https://t.example", "test");
    servers->setCurrentServer("https://a.example");
  }

  QTemporaryDir dir;
  std::shared_ptr<preferences::PreferenceStore> preferences;
  std::shared_ptr<credentials::MemoryCredentialStore> credentials =
      std::make_shared<credentials::MemoryCredentialStore>();
  std::shared_ptr<zym::ZymServerParams> servers = std::make_shared<zym::ZymServerParams>();
};

TEST_F(AddressAndTokensTest, AGroupSavesItsLastAddressForTheNextLoad) {
  zym::ZymServerAddress address(servers, preferences);
  testsupport::runTask(address.saveGroup("main"));
  EXPECT_EQ(address.uri(), QString());
  testsupport::runTask(address.load());
  EXPECT_EQ(address.uri(), "https://b.example");
  EXPECT_EQ(address.currentGroupName(), "main");
}

TEST_F(AddressAndTokensTest, AnOldPlainCopyIsMovedIntoTheCredentialStore) {
  const zym::ZymServerAddress address(servers, preferences);
  zym::ZymTokenStore tokens(address, preferences, credentials);
  preferences->setString("marnetto", "old-token");
  EXPECT_EQ(testsupport::runTask(tokens.read(tokens.legacyKey())), QString("old-token"));
  EXPECT_FALSE(preferences->contains("marnetto"));
  EXPECT_EQ(credentials->entries().value("marnetto"), "old-token");
}

TEST_F(AddressAndTokensTest, TokensAreKeptPerServerGroup) {
  const zym::ZymServerAddress address(servers, preferences);
  zym::ZymTokenStore tokens(address, preferences, credentials);
  testsupport::runTask(tokens.write("main-token"));
  servers->setCurrentServer("https://t.example");
  EXPECT_EQ(testsupport::runTask(tokens.read(tokens.currentKey())), std::nullopt);
  servers->setCurrentServer("https://b.example");
  EXPECT_EQ(testsupport::runTask(tokens.read(tokens.currentKey())), QString("main-token"));
  testsupport::runTask(tokens.removeAll());
  EXPECT_TRUE(credentials->entries().isEmpty());
}

}  // namespace
}  // namespace providertest
