#include <gtest/gtest.h>

#include "service/server_host_switcher.h"
#include "tests/service/mapped_hosts.h"
#include "tests/service/race_helpers.h"
#include "tests/service/real_failures.h"
#include "tests/service/service_fixture.h"

namespace {

using namespace std::chrono_literals;
using service::ServerFailover;
using service::ServerHosts;
using service::ServerHostSwitcher;
using service::ServerHostSwitchEvent;
using service::ServerHostSwitchOutcome;
using servicetest::entry;

const QString kCur = QStringLiteral("https://cur.zelvaro.app");
const QString kOther = QStringLiteral("https://other.zelvaro.app");
const QString kRes = QStringLiteral("https://res.zelvaro.net");

class ServerHostSwitcherTest : public servicetest::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ASSERT_TRUE(other_.start());
    ASSERT_TRUE(reserve_.start());
    ASSERT_TRUE(alive_.start());
    hosts_.route(kCur, silent_.address());
    hosts_.route(kOther, other_.baseUrl());
    hosts_.route(kRes, reserve_.baseUrl());
    ServerHosts::setBuiltIn({entry(kCur, false, QStringLiteral("A")),
                             entry(kOther, false, QStringLiteral("B")),
                             entry(kRes, true, QStringLiteral("C"))});
    zym::ZymServerOptions::availableServers()->setCurrentServer(kCur);
    ServerHostSwitcher::Actions actions;
    countingProbe_ = [this](QString base) -> QCoro::Task<service::ProbeTime> {
      ++probes_;
      const auto time = co_await ServerFailover::probeTimed(std::move(base));
      ++probesEnded_;
      co_return time;
    };
    actions.probe = countingProbe_;
    actions.apply = [this](QString address) -> QCoro::Task<> {
      applied_ << address;
      co_await ServerFailover::adopt(address);
    };
    actions.isSuspended = [this] { return suspended_; };
    actions.report = [this](const ServerHostSwitchEvent& event) {
      events_.push_back(event);
      service::reportServerHostSwitch(event);
    };
    switcher_ = ServerHostSwitcher::create(std::move(actions));
  }
  void fail(int times, const QString& address = kCur + QStringLiteral("/Api/Match")) {
    for (int i = 0; i < times; ++i) switcher_->note(std::nullopt, address);
  }
  // Lets a running check end: the silent entry's probe gives up after 4 s.
  void finishCheck() {
    // Every probe but the silent entry's ends by itself first.
    ASSERT_TRUE(testsupport::waitUntil([&] { return probesEnded_ == probes_ - 1; }));
    clock_.advance(4s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !switcher_->checkPending(); }));
  }

  servicetest::MappedHosts hosts_;
  servicetest::SilentServer silent_;
  backend::LocalBackend other_;
  backend::LocalBackend reserve_;
  backend::LocalBackend alive_;
  std::shared_ptr<ServerHostSwitcher> switcher_;
  service::ServerProbe countingProbe_;
  int probes_ = 0;
  int probesEnded_ = 0;
  bool suspended_ = false;
  QStringList applied_;
  std::vector<ServerHostSwitchEvent> events_;
};

TEST_F(ServerHostSwitcherTest, ThreeUnansweredRequestsStartOneCheckAndSwitch) {
  fail(2);
  EXPECT_FALSE(switcher_->checkPending());
  fail(1);
  EXPECT_TRUE(switcher_->checkPending());
  fail(1);  // during the check: nothing new
  ASSERT_TRUE(testsupport::waitUntil([&] { return silent_.accepted() > 0; }));
  EXPECT_EQ(probes_, 3);  // the rotation of the current address: cur, other, reserve
  finishCheck();
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].outcome, ServerHostSwitchOutcome::switched);
  EXPECT_EQ(events_[0].to, std::optional(kOther));  // regular before reserve
  EXPECT_EQ(events_[0].failures, 3);
  EXPECT_EQ(applied_, QStringList{kOther});
  EXPECT_EQ(ServerFailover::currentAddress(), kOther);
  ASSERT_EQ(telemetry_->messages.size(), 1u);
  EXPECT_EQ(telemetry_->messages[0].text, QStringLiteral("server host switched"));
  EXPECT_EQ(telemetry_->messages[0].fingerprint,
            (QStringList{QStringLiteral("server-host-switched"), QStringLiteral("cur.zelvaro.app"),
                         QStringLiteral("other.zelvaro.app")}));
  EXPECT_EQ(telemetry_->messages[0].tags[QStringLiteral("server.reason")],
            QStringLiteral("failure"));
  EXPECT_EQ(
      telemetry_->messages[0].context.value(QStringLiteral("ms.cur.zelvaro.app")).toLongLong(), -1);
}

TEST_F(ServerHostSwitcherTest, AnyAnswerClearsAndOtherServersAreIgnored) {
  fail(2);
  switcher_->note(500, kCur + QStringLiteral("/Api/Match"));
  fail(2);
  fail(3, QStringLiteral("https://cur.zelvaro.app.evil.net/Api/Match"));
  fail(3, kOther + QStringLiteral("/Api/Match"));
  EXPECT_FALSE(switcher_->checkPending());
  EXPECT_EQ(probes_, 0);
  EXPECT_EQ(switcher_->failureCount(), 2u);
}

TEST_F(ServerHostSwitcherTest, FailuresOlderThanTheWindowDoNotCount) {
  fail(2);
  clock_.advance(46s);
  fail(1);
  EXPECT_FALSE(switcher_->checkPending());
  EXPECT_EQ(switcher_->failureCount(), 1u);
}

TEST_F(ServerHostSwitcherTest, CurrentAliveStaysAndChecksAreSpacedThirtySeconds) {
  hosts_.route(kCur, alive_.baseUrl());
  fail(3);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !switcher_->checkPending(); }));
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].outcome, ServerHostSwitchOutcome::stayedCurrentAlive);
  EXPECT_EQ(switcher_->failureCount(), 0u);
  EXPECT_TRUE(telemetry_->messages.empty());  // only a breadcrumb

  clock_.advance(20s);
  fail(3);
  EXPECT_FALSE(switcher_->checkPending());
  clock_.advance(10s);
  fail(1);
  EXPECT_TRUE(switcher_->checkPending());
  ASSERT_TRUE(testsupport::waitUntil([&] { return !switcher_->checkPending(); }));
  EXPECT_EQ(events_.size(), 2u);
}

TEST_F(ServerHostSwitcherTest, DwellHoldsASecondSwitch) {
  switcher_->noteSwitched();
  clock_.advance(60s);
  fail(3);
  finishCheck();
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].outcome, ServerHostSwitchOutcome::heldByDwell);
  EXPECT_EQ(events_[0].to, std::optional(kOther));
  EXPECT_TRUE(applied_.isEmpty());
  EXPECT_EQ(ServerFailover::currentAddress(), kCur);
}

TEST_F(ServerHostSwitcherTest, NoneAliveAndRegularPreferredOverFasterReserve) {
  hosts_.route(kOther, servicetest::refusingAddress());
  hosts_.route(kRes, servicetest::refusingAddress());
  fail(3);
  finishCheck();
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].outcome, ServerHostSwitchOutcome::noneAlive);

  // The regular entry answers later than the reserve one and still wins.
  other_.delayReplies(QStringLiteral("/Api/GetServerTime"), 150ms, 1);
  hosts_.route(kOther, other_.baseUrl());
  hosts_.route(kRes, reserve_.baseUrl());
  clock_.advance(30s);
  fail(3);
  finishCheck();
  ASSERT_EQ(events_.size(), 2u);
  EXPECT_EQ(events_[1].outcome, ServerHostSwitchOutcome::switched);
  EXPECT_EQ(events_[1].to, std::optional(kOther));
}

TEST_F(ServerHostSwitcherTest, FailedApplyIsReportedAndStillStartsTheDwell) {
  ServerHostSwitcher::Actions actions;
  actions.probe = countingProbe_;
  actions.apply = [](QString) -> QCoro::Task<> {
    throw std::runtime_error("provider gone");
    co_return;
  };
  actions.report = [this](const ServerHostSwitchEvent& event) {
    events_.push_back(event);
    service::reportServerHostSwitch(event);
  };
  switcher_ = ServerHostSwitcher::create(std::move(actions));
  fail(3);
  finishCheck();
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].outcome, ServerHostSwitchOutcome::applyFailed);
  ASSERT_EQ(telemetry_->messages.size(), 1u);
  EXPECT_EQ(telemetry_->messages[0].level, service::SelectionTelemetry::Level::warning);
  EXPECT_EQ(telemetry_->messages[0].context.value(QStringLiteral("errorType")).toString(),
            QStringLiteral("runtime_error"));
  clock_.advance(30s);
  fail(3);
  finishCheck();
  EXPECT_EQ(events_.back().outcome, ServerHostSwitchOutcome::heldByDwell);
}

TEST_F(ServerHostSwitcherTest, SuspendedSwitcherChangesNothing) {
  suspended_ = true;
  fail(5);
  EXPECT_FALSE(switcher_->checkPending());
  EXPECT_EQ(switcher_->failureCount(), 0u);
  testsupport::runTask(switcher_->leaveUnusable());
  EXPECT_EQ(probes_, 0);
}

TEST_F(ServerHostSwitcherTest, LeavesAnEntryPointThatANewSettingDropped) {
  ServerHosts::applyEntryPointsSetting(QStringLiteral(
      R"([{"url": "https://other.zelvaro.app"}, {"url": "https://res.zelvaro.net", "reserve": true}])"));
  auto run = servicetest::start(servicetest::completeTask(switcher_->leaveUnusable()));
  ASSERT_TRUE(testsupport::waitUntil([&] { return run.done(); }));
  EXPECT_EQ(ServerFailover::currentAddress(), kOther);
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].failures, 0);

  // Nothing else answers: it stays and reports nothing.
  ServerHosts::applyEntryPointsSetting(QStringLiteral(R"([{"url": "https://cur.zelvaro.app"}])"));
  hosts_.route(kCur, servicetest::refusingAddress());
  auto again = servicetest::start(servicetest::completeTask(switcher_->leaveUnusable()));
  ASSERT_TRUE(testsupport::waitUntil([&] { return again.done(); }));
  EXPECT_EQ(ServerFailover::currentAddress(), kOther);
  EXPECT_EQ(events_.size(), 1u);
}

}  // namespace
