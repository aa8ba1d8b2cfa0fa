#include <gtest/gtest.h>

#include "service/server_race.h"
#include "tests/service/race_helpers.h"
#include "tests/service/real_failures.h"
#include "tests/service/service_fixture.h"

namespace {

using namespace std::chrono_literals;
using service::ProbeResults;
using service::RaceResult;
using service::ServerRace;

const QString kTime = QStringLiteral("/Api/GetServerTime");

class ServerRaceTest : public servicetest::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    for (auto* server : {&preferred_, &fast_, &reserve_}) ASSERT_TRUE(server->start());
  }
  static std::size_t probesOf(const backend::LocalBackend& server) {
    return server.requestsTo(kTime).size();
  }
  static bool answered(const ProbeResults& results, const QString& address) {
    for (const auto& [a, t] : results)
      if (a == address) return t.has_value();
    ADD_FAILURE() << "not probed: " << address.toStdString();
    return false;
  }

  backend::LocalBackend preferred_;
  backend::LocalBackend fast_;
  backend::LocalBackend reserve_;
};

TEST_F(ServerRaceTest, PreferredGetsItsHeadStartAndWins) {
  auto race = servicetest::start(
      ServerRace::run({fast_.baseUrl(), preferred_.baseUrl()}, preferred_.baseUrl()));
  ASSERT_TRUE(testsupport::waitUntil([&] { return race.done(); }));
  const RaceResult& result = **race.result;
  EXPECT_EQ(result.host, std::optional(preferred_.baseUrl()));
  EXPECT_TRUE(result.rtt);
  EXPECT_EQ(probesOf(fast_), 0u);  // still waiting for the 300 ms head start
  const auto& asked = clock_.asked();
  EXPECT_NE(std::find(asked.begin(), asked.end(), ServerRace::kHeadStart), asked.end());
  clock_.advance(300ms);
  auto all =
      servicetest::start([](reactive::Completer<ProbeResults> done) -> QCoro::Task<ProbeResults> {
        co_return co_await done;
      }(result.allDone));
  ASSERT_TRUE(testsupport::waitUntil([&] { return all.done(); }));
  EXPECT_EQ(probesOf(fast_), 1u);
  EXPECT_TRUE(answered(**all.result, fast_.baseUrl()));
  EXPECT_TRUE(answered(**all.result, preferred_.baseUrl()));
}

TEST_F(ServerRaceTest, PreferredThatFailsReleasesTheOthersAtOnce) {
  const QString refused = servicetest::refusingAddress();
  auto race = servicetest::start(ServerRace::run({refused, fast_.baseUrl()}, refused));
  // No clock movement: the refusal alone lets the other candidate start.
  ASSERT_TRUE(testsupport::waitUntil([&] { return race.done(); }));
  EXPECT_EQ((*race.result)->host, std::optional(fast_.baseUrl()));
  EXPECT_FALSE(answered((*race.result)->results, refused));
}

TEST_F(ServerRaceTest, HangingPreferredDelaysOthersByHeadStartAndGivesUpAfterFourSeconds) {
  servicetest::SilentServer silent;
  auto race =
      servicetest::start(ServerRace::run({silent.address(), fast_.baseUrl()}, silent.address()));
  ASSERT_TRUE(testsupport::waitUntil([&] { return silent.accepted() > 0; }));
  testsupport::spinFor(50ms);
  EXPECT_FALSE(race.done());
  EXPECT_EQ(probesOf(fast_), 0u);
  clock_.advance(300ms);
  ASSERT_TRUE(testsupport::waitUntil([&] { return race.done(); }));
  const RaceResult result = **race.result;
  EXPECT_EQ(result.host, std::optional(fast_.baseUrl()));
  EXPECT_FALSE(result.allDone.isCompleted());
  clock_.advance(3700ms);  // 4 s after the hanging probe began
  ASSERT_TRUE(testsupport::waitUntil([&] { return result.allDone.isCompleted(); }));
  auto all =
      servicetest::start([](reactive::Completer<ProbeResults> done) -> QCoro::Task<ProbeResults> {
        co_return co_await done;
      }(result.allDone));
  ASSERT_TRUE(testsupport::waitUntil([&] { return all.done(); }));
  EXPECT_FALSE(answered(**all.result, silent.address()));
}

TEST_F(ServerRaceTest, PreferredOutsideTheCandidatesDelaysNobody) {
  auto race = servicetest::start(
      ServerRace::run({fast_.baseUrl()}, QStringLiteral("https://gone.zelvaro.app")));
  ASSERT_TRUE(testsupport::waitUntil([&] { return race.done(); }));
  EXPECT_EQ((*race.result)->host, std::optional(fast_.baseUrl()));
}

TEST_F(ServerRaceTest, OnlyAGoodStatusCountsAsAnAnswer) {
  struct Case {
    int status;
    bool answers;
  };
  for (const Case& c : {Case{404, false}, Case{503, false}, Case{204, true}}) {
    SCOPED_TRACE(c.status);
    backend::LocalBackend server;
    ASSERT_TRUE(server.start());
    server.failAlways(kTime, backend::BackendReply::text(QByteArray(), c.status));
    auto race = servicetest::start(ServerRace::run({server.baseUrl()}, std::nullopt));
    ASSERT_TRUE(testsupport::waitUntil([&] { return race.done(); }));
    EXPECT_EQ((*race.result)->host.has_value(), c.answers);
  }
}

TEST_F(ServerRaceTest, ReserveCandidatesRunOnlyWhenNoRegularOneAnswers) {
  auto race = servicetest::start(
      ServerRace::run({fast_.baseUrl(), reserve_.baseUrl()}, std::nullopt, {reserve_.baseUrl()}));
  ASSERT_TRUE(testsupport::waitUntil([&] { return race.done(); }));
  EXPECT_EQ((*race.result)->host, std::optional(fast_.baseUrl()));
  testsupport::spinFor(50ms);
  EXPECT_EQ(probesOf(reserve_), 0u);

  const QString refused = servicetest::refusingAddress();
  const QString refused2 = servicetest::refusingAddress();
  auto none = servicetest::start(ServerRace::run({refused, refused2}, std::nullopt, {refused2}));
  ASSERT_TRUE(testsupport::waitUntil([&] { return none.done(); }));
  EXPECT_FALSE((*none.result)->host);
  EXPECT_EQ((*none.result)->results.size(), 2u);

  auto fallback = servicetest::start(
      ServerRace::run({refused, reserve_.baseUrl()}, std::nullopt, {reserve_.baseUrl()}));
  ASSERT_TRUE(testsupport::waitUntil([&] { return fallback.done(); }));
  EXPECT_EQ((*fallback.result)->host, std::optional(reserve_.baseUrl()));
  EXPECT_EQ((*fallback.result)->results.front().first, refused);
}

TEST_F(ServerRaceTest, NoCandidatesEndsAtOnce) {
  const RaceResult result = testsupport::runTask(ServerRace::run({}, std::nullopt));
  EXPECT_FALSE(result.host);
  EXPECT_TRUE(result.results.empty());
  EXPECT_TRUE(result.allDone.isCompleted());
}

}  // namespace
