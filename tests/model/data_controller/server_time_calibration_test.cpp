#include "model/data_controller/server_time_calibration.h"

#include "backend/local_backend.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using model::ServerTimeCalibration;
constexpr std::int64_t kSecond = 1'000'000;
constexpr std::int64_t kMinute = 60 * kSecond;
// 2025-03-01T09:00:00Z
constexpr std::int64_t kEpoch = 1'740'819'600LL * kSecond;

TEST(ServerTimeLibrary, MedianTakesTheMiddleOrTheLargerOfTwo) {
  const struct {
    std::vector<std::int64_t> samples;
    std::int64_t median;
  } cases[] = {
      {{2 * kSecond, 5 * kSecond, 3 * kSecond}, 3 * kSecond},
      {{2 * kSecond, 5 * kSecond}, 5 * kSecond},
      {{-7}, -7},
      {{}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(model::medianDuration(c.samples), c.median);
}

TEST(ServerTimeLibrary, ResolutionKeepsTheOffsetWithoutGoodSamples) {
  using R = model::ServerTimeResolution;
  const auto check = [](R got, R want) {
    EXPECT_EQ(got.offset, want.offset);
    EXPECT_EQ(got.state, want.state);
  };
  check(model::resolveServerTimeCalibration(9, ServerTimeCalibration::pending, 0, {1, 4, 2}),
        {2, ServerTimeCalibration::ok});
  check(model::resolveServerTimeCalibration(9, ServerTimeCalibration::pending, 0, {}),
        {9, ServerTimeCalibration::pending});
  check(model::resolveServerTimeCalibration(9, ServerTimeCalibration::pending, 3, {}),
        {9, ServerTimeCalibration::failed});
  check(model::resolveServerTimeCalibration(9, ServerTimeCalibration::ok, 3, {}),
        {9, ServerTimeCalibration::ok});
  check(model::resolveServerTimeCalibration(9, ServerTimeCalibration::failed, 1, {}),
        {9, ServerTimeCalibration::failed});
}

TEST(ServerTimeLibrary, ResumeRecalibratesAfterHalfAnHourOrWhenNotGood) {
  EXPECT_FALSE(model::serverTimeRecalibrateOnResume(29 * kMinute, ServerTimeCalibration::ok));
  EXPECT_TRUE(model::serverTimeRecalibrateOnResume(30 * kMinute, ServerTimeCalibration::ok));
  EXPECT_TRUE(model::serverTimeRecalibrateOnResume(0, ServerTimeCalibration::failed));
  EXPECT_TRUE(model::serverTimeRecalibrateOnResume(0, ServerTimeCalibration::pending));
  EXPECT_EQ(model::serverTimeCalibrationText(ServerTimeCalibration::failed),
            QStringLiteral("ServerTimeCalibration.failed"));
}

// A device clock that moves only when told, and pauses that are recorded, not waited.
struct ScriptedClock {
  std::int64_t now = kEpoch;
  // Each read of the clock takes the next step first (the round trip of a request).
  std::deque<std::int64_t> steps;
  std::vector<std::chrono::milliseconds> sleeps;

  model::ServerTimeClock clock() {
    return {.now =
                [this] {
                  if (!steps.empty()) {
                    now += steps.front();
                    steps.pop_front();
                  }
                  return datetime::DateTime::fromMicrosecondsSinceEpoch(now, true);
                },
            .sleep = [this](std::chrono::milliseconds delay) -> QCoro::Task<> {
              sleeps.push_back(delay);
              co_return;
            }};
  }
};

struct Warning {
  QString text;
  QVariantMap properties;
};

class ServerTimeCalibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    provider = testsupport::providerFor(server);
    calibrator = std::make_unique<model::ServerTimeCalibrator>(
        device.clock(), [this](const QString& text, const QVariantMap& properties) {
          warnings.push_back({text, properties});
        });
    calibrator->setProvider(provider);
  }

  // The server answers the given offsets (to the device clock) in turn.
  void serverAnswers(std::vector<std::int64_t> offsets) {
    auto queue = std::make_shared<std::deque<std::int64_t>>(offsets.begin(), offsets.end());
    server.setClock([this, queue] {
      const std::int64_t offset = queue->empty() ? 0 : queue->front();
      if (!queue->empty()) queue->pop_front();
      return device.now + offset;
    });
  }

  testsupport::ScopedDataContext context;
  backend::LocalBackend server;
  std::shared_ptr<zym::ZymDataProvider> provider;
  ScriptedClock device;
  std::vector<Warning> warnings;
  std::unique_ptr<model::ServerTimeCalibrator> calibrator;
};

TEST_F(ServerTimeCalibrationTest, TheOffsetIsTheMedianOfThreeSamples) {
  serverAnswers({2 * kSecond, 5 * kSecond, 3 * kSecond});
  EXPECT_EQ(calibrator->serverTimeCalibration(), ServerTimeCalibration::pending);
  const std::int64_t offset = testsupport::runTask(calibrator->calibrateServerTime());
  EXPECT_EQ(offset, 3 * kSecond);
  EXPECT_EQ(calibrator->serverTimeOffset(), 3 * kSecond);
  EXPECT_EQ(calibrator->serverTimeCalibration(), ServerTimeCalibration::ok);
  EXPECT_EQ(server.requestsTo(QStringLiteral("/Api/GetServerTime")).size(), 3u);
  // 120 ms between good samples, none after the last.
  EXPECT_EQ(device.sleeps, (std::vector<std::chrono::milliseconds>{
                               std::chrono::milliseconds(120), std::chrono::milliseconds(120)}));
  EXPECT_EQ(calibrator->nowServer().microsecondsSinceEpoch(), device.now + 3 * kSecond);
  EXPECT_TRUE(warnings.empty());
  // The request goes without authorisation.
  provider->setToken(QStringLiteral("secret-token"));
  (void)testsupport::runTask(calibrator->getServerTime());
  EXPECT_FALSE(server.requests().back().hasHeader("Authorization"));
}

TEST_F(ServerTimeCalibrationTest, HalfTheRoundTripIsAddedTruncated) {
  // The server's time is read at the start of the request; the answer arrives 301 µs later.
  serverAnswers({0, 0, 0});
  device.steps = {0, 301, 0, 301, 0, 301};
  (void)testsupport::runTask(calibrator->calibrateServerTime());
  // Server time S = t0; sample = (t0 + 150) - (t0 + 301) = -151.
  EXPECT_EQ(calibrator->serverTimeOffset(), -151);
}

TEST_F(ServerTimeCalibrationTest, AnswersWithoutAZoneAreNeverUsed) {
  server.setServerTimeWithZone(false);
  serverAnswers({7 * kSecond, 7 * kSecond, 7 * kSecond});
  (void)testsupport::runTask(calibrator->calibrateServerTime());
  EXPECT_EQ(calibrator->serverTimeOffset(), 0);
  EXPECT_EQ(calibrator->serverTimeCalibration(), ServerTimeCalibration::failed);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].properties.value(QStringLiteral("naiveResponses")).toInt(), 3);
  EXPECT_EQ(warnings[0].properties.value(QStringLiteral("goodSamples")).toInt(), 0);

  // A good calibration later, then naive answers again: ok and its offset are kept.
  server.setServerTimeWithZone(true);
  serverAnswers({4 * kSecond, 4 * kSecond, 4 * kSecond});
  (void)testsupport::runTask(calibrator->calibrateServerTime());
  EXPECT_EQ(calibrator->serverTimeOffset(), 4 * kSecond);
  server.setServerTimeWithZone(false);
  serverAnswers({9 * kSecond, 9 * kSecond, 9 * kSecond});
  (void)testsupport::runTask(calibrator->calibrateServerTime());
  EXPECT_EQ(calibrator->serverTimeOffset(), 4 * kSecond);
  EXPECT_EQ(calibrator->serverTimeCalibration(), ServerTimeCalibration::ok);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[1].properties.value(QStringLiteral("keptDeltaSec")).toInt(), 4);
}

TEST_F(ServerTimeCalibrationTest, ASilentServerEndsInFailedAfterFourRounds) {
  server.failAlways(QStringLiteral("/Api/GetServerTime"),
                    backend::BackendReply::error(503, QStringLiteral("down")));
  testsupport::runTask(calibrator->calibrateWithRetries());
  EXPECT_EQ(calibrator->serverTimeCalibration(), ServerTimeCalibration::failed);
  EXPECT_EQ(calibrator->serverTimeOffset(), 0);
  EXPECT_EQ(server.requestsTo(QStringLiteral("/Api/GetServerTime")).size(), 12u);
  // Failed samples do not pause; the rounds wait 5, 20 and 60 s.
  EXPECT_EQ(device.sleeps,
            (std::vector<std::chrono::milliseconds>{
                std::chrono::seconds(5), std::chrono::seconds(20), std::chrono::seconds(60)}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].properties.value(QStringLiteral("rounds")).toInt(), 4);
  EXPECT_EQ(calibrator->nowServer().microsecondsSinceEpoch(), device.now);
}

TEST_F(ServerTimeCalibrationTest, ARoundThatSucceedsEndsTheSchedule) {
  server.failTimes(QStringLiteral("/Api/GetServerTime"), 3,
                   backend::BackendReply::error(503, QStringLiteral("down")));
  serverAnswers({6 * kSecond, 6 * kSecond, 6 * kSecond});
  testsupport::runTask(calibrator->calibrateWithRetries());
  EXPECT_EQ(calibrator->serverTimeCalibration(), ServerTimeCalibration::ok);
  EXPECT_EQ(calibrator->serverTimeOffset(), 6 * kSecond);
  EXPECT_EQ(server.requestsTo(QStringLiteral("/Api/GetServerTime")).size(), 6u);
}

TEST_F(ServerTimeCalibrationTest, ALateAnswerIsReadAsTheServersTime) {
  server.setClock([this] { return device.now; });
  server.setServerTimeOffset(3 * kSecond);
  server.setServerTimeDelay(std::chrono::milliseconds(30));
  const datetime::DateTime answered = testsupport::runTask(calibrator->getServerTime());
  EXPECT_TRUE(answered.isUtc());
  EXPECT_EQ(answered.microsecondsSinceEpoch(), device.now + 3 * kSecond);
}

TEST_F(ServerTimeCalibrationTest, ResumeRecalibratesOnlyWhenDue) {
  serverAnswers({kSecond, kSecond, kSecond});
  (void)testsupport::runTask(calibrator->calibrateServerTime());
  ASSERT_EQ(calibrator->serverTimeCalibration(), ServerTimeCalibration::ok);
  const auto asked = [&] { return server.requestsTo(QStringLiteral("/Api/GetServerTime")).size(); };

  // Paused twice, resumed 29 minutes after the first pause: nothing is asked.
  calibrator->noteServerTimePaused();
  device.now += 10 * kMinute;
  calibrator->noteServerTimePaused();
  device.now += 19 * kMinute;
  calibrator->resumed();
  EXPECT_FALSE(calibrator->serverTimePausedAt().has_value());
  testsupport::spinFor(std::chrono::milliseconds(50));
  EXPECT_EQ(asked(), 3u);

  // 30 minutes: recalibrated in the background.
  serverAnswers({2 * kSecond, 2 * kSecond, 2 * kSecond});
  calibrator->noteServerTimePaused();
  device.now += 30 * kMinute;
  calibrator->resumed();
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return calibrator->serverTimeOffset() == 2 * kSecond; }));
  EXPECT_EQ(asked(), 6u);
}

TEST(ServerTimeWithoutProvider, NothingIsAskedAndTheStateErrorNamesIt) {
  testsupport::ScopedDataContext context;
  ScriptedClock device;
  model::ServerTimeCalibrator calibrator(device.clock(), [](const QString&, const QVariantMap&) {});
  EXPECT_EQ(testsupport::runTask(calibrator.calibrateServerTime()), 0);
  try {
    (void)testsupport::runTask(calibrator.getServerTime());
    FAIL() << "no failure";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Server time provider is not initialized");
  }
  calibrator.onAppResumedRecalibrate(60 * kMinute);
  EXPECT_EQ(calibrator.serverTimeCalibration(), ServerTimeCalibration::pending);
}

}  // namespace
