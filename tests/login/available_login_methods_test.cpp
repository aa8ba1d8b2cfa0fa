// The blocked sign-in methods: the server's answer, its cache on the device, and what a
// failed refresh leaves.
#include "login/available_login_methods.h"
#include "backend/local_backend.h"
#include "data_framework/transport/zym_server_params.h"
#include "tests/login/login_test_support.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
using login::AvailableLoginMethods;
using namespace std::chrono_literals;

class AvailableLoginMethodsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AvailableLoginMethods::resetForTesting();
    ASSERT_TRUE(server_.start());
    const QString address = server_.baseUrl();
    AvailableLoginMethods::setServerAddressSource([address] { return address; });
  }
  void TearDown() override {
    server_.stop();
    AvailableLoginMethods::resetForTesting();
    AvailableLoginMethods::setServerAddressSource({});
  }

  [[nodiscard]] std::optional<QString> cached() const {
    return stores_.preferences()->getString(AvailableLoginMethods::kPreferenceKey);
  }

  logintest::ScopedDeviceStores stores_;
  backend::LocalBackend server_;
};

TEST_F(AvailableLoginMethodsTest, AnswersAreAcceptedOnlyInTheirShape) {
  struct Case {
    const char* name;
    Json answer;
    bool accepted;
    QStringList blocked;  // after the case (the set stays from the case before when refused)
  };
  const std::vector<Case> cases = {
      {"texts and objects",
       {{"blocked", {"VK", {{"method", "Google"}, {"reason", "maintenance"}}, "", 5, nullptr}}},
       true,
       {"google", "vk"}},
      {"not an object", Json::array({"vk"}), false, {"google", "vk"}},
      {"blocked missing", {{"other", 1}}, false, {"google", "vk"}},
      {"blocked not a list", {{"blocked", "vk"}}, false, {"google", "vk"}},
      {"object without method", {{"blocked", {{{"reason", "x"}}, " Max "}}}, true, {" max "}},
      {"empty list unblocks", {{"blocked", Json::array()}}, true, {}},
  };
  EXPECT_TRUE(AvailableLoginMethods::isAvailable(QStringLiteral("vk")));  // nothing applied yet
  for (const Case& c : cases) {
    EXPECT_EQ(AvailableLoginMethods::applyResponse(c.answer), c.accepted) << c.name;
    EXPECT_EQ(AvailableLoginMethods::blocked(), c.blocked) << c.name;
  }
  AvailableLoginMethods::applyResponse({{"blocked", {"telegram"}}});
  EXPECT_FALSE(AvailableLoginMethods::isAvailable(QStringLiteral("Telegram")));
  EXPECT_TRUE(AvailableLoginMethods::isAvailable(QStringLiteral("max")));
}

TEST_F(AvailableLoginMethodsTest, RefreshAppliesAndCachesTheServersAnswerForTheNextStart) {
  const Json answer = {{"blocked", {"VK", {{"method", "Google"}, {"reason", "maintenance"}}}}};
  server_.setAvailableLoginMethodsAnswer(answer);
  testsupport::runTask(AvailableLoginMethods::refresh());

  EXPECT_FALSE(AvailableLoginMethods::isAvailable(QStringLiteral("vk")));
  EXPECT_FALSE(AvailableLoginMethods::isAvailable(QStringLiteral("google")));
  EXPECT_TRUE(AvailableLoginMethods::isAvailable(QStringLiteral("telegram")));
  // A plain request: no session header.
  const auto requests = server_.requestsTo(AvailableLoginMethods::kPath);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests.front().header("Authorization").isEmpty());
  ASSERT_TRUE(cached().has_value());
  EXPECT_EQ(Json::parse(cached()->toStdString()), answer);

  // The next start knows the set before the server answers.
  AvailableLoginMethods::resetForTesting();
  testsupport::runTask(AvailableLoginMethods::loadCached());
  EXPECT_EQ(AvailableLoginMethods::blocked(), (QStringList{"google", "vk"}));

  // An empty list is accepted and cached too.
  server_.setAvailableLoginMethodsAnswer({{"blocked", Json::array()}});
  testsupport::runTask(AvailableLoginMethods::refresh());
  EXPECT_TRUE(AvailableLoginMethods::isAvailable(QStringLiteral("vk")));
  EXPECT_EQ(Json::parse(cached()->toStdString()), Json({{"blocked", Json::array()}}));
}

TEST_F(AvailableLoginMethodsTest, FailedOrMalformedAnswersKeepTheSetAndTheCache) {
  server_.setAvailableLoginMethodsAnswer({{"blocked", {"max"}}});
  testsupport::runTask(AvailableLoginMethods::refresh());
  const std::optional<QString> before = cached();
  ASSERT_TRUE(before.has_value());

  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"status 503",
       [this] {
         server_.failAlways(AvailableLoginMethods::kPath,
                            backend::BackendReply::error(503, QStringLiteral("down")));
       }},
      {"no blocked list",
       [this] {
         server_.setAvailableLoginMethodsAnswer({{"methods", Json::array()}});
       }},
      {"not JSON",
       [this] {
         server_.failAlways(AvailableLoginMethods::kPath,
                            backend::BackendReply::text(QByteArrayLiteral("<html>")));
       }},
  };
  for (const Case& c : cases) {
    server_.clearScripts();
    c.arrange();
    testsupport::runTask(AvailableLoginMethods::refresh());
    EXPECT_EQ(AvailableLoginMethods::blocked(), QStringList{"max"}) << c.name;
    EXPECT_EQ(cached(), before) << c.name;
  }
  server_.clearScripts();

  // A server that never answers is given up after 4 s, keeping the set.
  server_.neverAnswer(AvailableLoginMethods::kPath);
  testsupport::runTask(AvailableLoginMethods::refresh(), 10s);
  EXPECT_EQ(AvailableLoginMethods::blocked(), QStringList{"max"});
  server_.releaseHeld();
}

TEST_F(AvailableLoginMethodsTest, ADamagedCacheLeavesEveryMethodOffered) {
  for (const QString& damaged :
       {QStringLiteral("{not json"), QStringLiteral("[\"vk\"]"), QString(500, QLatin1Char('['))}) {
    AvailableLoginMethods::resetForTesting();
    stores_.preferences()->setString(AvailableLoginMethods::kPreferenceKey, damaged);
    testsupport::runTask(AvailableLoginMethods::loadCached());
    EXPECT_TRUE(AvailableLoginMethods::isAvailable(QStringLiteral("vk")));
    EXPECT_TRUE(AvailableLoginMethods::blocked().isEmpty());
  }
}

TEST_F(AvailableLoginMethodsTest, TheDefaultSourceIsTheCurrentServerOfTheServerList) {
  AvailableLoginMethods::setServerAddressSource({});  // back to the server list
  AvailableLoginMethods::resetForTesting();
  server_.setAvailableLoginMethodsAnswer({{"blocked", {"google"}}});
  zym::ZymServerOptions::setAvailableServers(std::make_shared<zym::ZymServerParams>(
      zym::ZymServerParams::Servers{{server_.baseUrl(), QStringLiteral("test")}},
      server_.baseUrl()));
  testsupport::runTask(AvailableLoginMethods::refresh());
  EXPECT_FALSE(AvailableLoginMethods::isAvailable(QStringLiteral("google")));
}

}  // namespace
