#include <gtest/gtest.h>

#include <string>

#include "tests/service/service_fixture.h"
#include "tests/support/event_loop.h"

namespace {

using namespace std::chrono_literals;
using service::OfflineStart;
using service::OfflineStartPhase;
using service::OfflineStartRecord;
using service::OfflineStartVerdict;

const QString kToken = QStringLiteral("token-abc");
constexpr std::chrono::milliseconds kNow{1'700'000'000'000};

OfflineStartRecord coach() {
  OfflineStartRecord r;
  r.userId = QStringLiteral("6f1e0c1a-0000-4000-8000-000000000001");
  r.tokenFingerprint = service::offlineStartTokenFingerprint(kToken);
  r.userType = 2;
  r.currentTeamId = QStringLiteral("6f1e0c1a-0000-4000-8000-0000000000aa");
  r.hasEmail = true;
  r.languageCode = QStringLiteral("ru");
  r.savedAt = kNow.count();
  return r;
}

OfflineStartVerdict decide(const OfflineStartRecord& record, std::chrono::milliseconds now = kNow,
                           const QString& token = kToken, bool snapshot = true,
                           bool intent = false) {
  return testsupport::runTask(
      service::decideOfflineStart([snapshot](QString) -> QCoro::Task<bool> { co_return snapshot; },
                                  intent, now, record, token));
}

using OfflineStartTest = servicetest::ServiceTest;

TEST_F(OfflineStartTest, AcceptedWithinSevenDaysAndRefusedAfterOrWithAnotherToken) {
  const OfflineStartRecord r = coach();
  struct Case {
    const char* name;
    std::chrono::milliseconds now;
    QString token;
    bool snapshot;
    bool intent;
    OfflineStartVerdict expected;
  };
  const auto sevenDays = std::chrono::hours(24 * 7);
  for (const Case& c : {
           Case{"6d23h", kNow + std::chrono::hours(24 * 6 + 23), kToken, true, false,
                OfflineStartVerdict::go},
           Case{"exactly 7 days", kNow + sevenDays, kToken, true, false, OfflineStartVerdict::go},
           Case{"7 days and a minute", kNow + sevenDays + 1min, kToken, true, false,
                OfflineStartVerdict::stale},
           Case{"saved in the future", kNow - 1min, kToken, true, false,
                OfflineStartVerdict::stale},
           Case{"changed token", kNow + 1h, QStringLiteral("token-other"), true, false,
                OfflineStartVerdict::tokenMismatch},
           Case{"no token", kNow + 1h, QString(), true, false, OfflineStartVerdict::tokenMismatch},
           Case{"no snapshot", kNow + 1h, kToken, false, false, OfflineStartVerdict::noSnapshot},
           Case{"start intent", kNow + 1h, kToken, true, true, OfflineStartVerdict::startIntent},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decide(r, c.now, c.token, c.snapshot, c.intent), c.expected);
  }
}

TEST_F(OfflineStartTest, EligibilityRulesOfTheStoredRecord) {
  struct Case {
    const char* name;
    std::function<void(OfflineStartRecord&)> change;
    OfflineStartVerdict expected;
  };
  const QString noId = QStringLiteral("00000000-0000-0000-0000-000000000000");
  for (const Case& c : std::vector<Case>{
           {"fan", [](auto& r) { r.userType = 5; }, OfflineStartVerdict::notEligible},
           {"coach without e-mail", [](auto& r) { r.hasEmail = false; },
            OfflineStartVerdict::notEligible},
           {"coach without team or skipWelcome", [&](auto& r) { r.currentTeamId = noId; },
            OfflineStartVerdict::notEligible},
           {"coach with skipWelcome only",
            [&](auto& r) {
              r.currentTeamId.clear();
              r.skipWelcome = true;
            },
            OfflineStartVerdict::go},
           {"player without card", [](auto& r) { r.userType = 1; },
            OfflineStartVerdict::notEligible},
           {"parent without children",
            [&](auto& r) {
              r.userType = 3;
              r.playerProfileIds = {noId, QString()};
            },
            OfflineStartVerdict::notEligible},
           {"parent with a child",
            [&](auto& r) {
              r.userType = 3;
              r.playerProfileIds = {noId, QStringLiteral("c1")};
            },
            OfflineStartVerdict::go},
           {"organiser without organiser id", [](auto& r) { r.userType = 4; },
            OfflineStartVerdict::notEligible},
           {"referee with e-mail, no team",
            [](auto& r) {
              r.userType = 6;
              r.currentTeamId.clear();
            },
            OfflineStartVerdict::go},
           {"empty user id", [&](auto& r) { r.userId = noId; }, OfflineStartVerdict::notEligible},
       }) {
    SCOPED_TRACE(c.name);
    OfflineStartRecord r = coach();
    c.change(r);
    EXPECT_EQ(decide(r, kNow + 1h), c.expected);
  }
}

TEST_F(OfflineStartTest, FingerprintIsSha256HexAndEmptyForEmptyToken) {
  EXPECT_EQ(service::offlineStartTokenFingerprint(QString()), QString());
  EXPECT_EQ(service::offlineStartTokenFingerprint(QStringLiteral("abc")),
            QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

TEST_F(OfflineStartTest, RecordSurvivesTheStoreAndDamagedRecordsReadAsNone) {
  OfflineStartRecord r = coach();
  r.playerProfileIds = {QStringLiteral("p1"), QStringLiteral("p2")};
  testsupport::runTask(r.save());
  EXPECT_EQ(testsupport::runTask(OfflineStartRecord::load()), std::optional(r));
  EXPECT_EQ(r.snapshotVariant(), QStringLiteral("coach"));
  EXPECT_EQ(r.snapshotHero(), QStringLiteral("teams"));

  // Without the later fields: "" and an empty list.
  auto json = r.toJson();
  json.erase("organizerId");
  json.erase("playerProfileIds");
  const auto older = OfflineStartRecord::fromJson(json);
  ASSERT_TRUE(older);
  EXPECT_EQ(older->organizerId, QString());
  EXPECT_TRUE(older->playerProfileIds.isEmpty());

  // A type given as text spoils the whole record.
  json["userType"] = "2";
  EXPECT_FALSE(OfflineStartRecord::fromJson(json));

  for (const std::string& damaged :
       {std::string("{\"userId\": "), std::string(100000, '[') + std::string(100000, ']'),
        std::string("[1,2,3]")}) {
    prefs().setString(OfflineStartRecord::kKey, QString::fromStdString(damaged));
    EXPECT_EQ(testsupport::runTask(OfflineStartRecord::load()), std::nullopt);
  }
  testsupport::runTask(OfflineStartRecord::forget());
  EXPECT_FALSE(prefs().contains(OfflineStartRecord::kKey));
}

TEST_F(OfflineStartTest, PhasesAndTheOnlineSignal) {
  auto& state = OfflineStart::instance();
  EXPECT_TRUE(state.online().isCompleted());  // no offline start yet

  state.begin(coach());
  EXPECT_EQ(state.phase(), OfflineStartPhase::pending);
  const auto firstSignal = state.online();
  state.markRejected();
  EXPECT_EQ(state.phase(), OfflineStartPhase::idle);
  EXPECT_FALSE(state.record());
  EXPECT_FALSE(firstSignal.isCompleted());  // keeps waiting after a rejection

  state.begin(coach());
  state.markShown();
  EXPECT_EQ(state.phase(), OfflineStartPhase::shown);
  const auto signal = state.online();
  EXPECT_TRUE(state.markOnline());
  EXPECT_TRUE(signal.isCompleted());
  EXPECT_TRUE(firstSignal.isCompleted());
  EXPECT_FALSE(state.markOnline());  // was idle
  state.markShown();
  EXPECT_EQ(state.phase(), OfflineStartPhase::idle);
}

}  // namespace
