#include <gtest/gtest.h>

#include "data_framework/transport/zym_api_exception.h"
#include "platform/runtime/debug_print.h"
#include "tests/service/mapped_hosts.h"
#include "tests/service/race_helpers.h"
#include "tests/service/real_failures.h"
#include "tests/service/service_fixture.h"

namespace {

using namespace std::chrono_literals;
using service::ServerFailover;
using service::ServerHosts;
using servicetest::entry;

const QString kA = QStringLiteral("https://a.zelvaro.app");
const QString kB = QStringLiteral("https://b.zelvaro.app");
const QString kR = QStringLiteral("https://r.zelvaro.net");
const QString kTime = QStringLiteral("/Api/GetServerTime");

class ServerFailoverTest : public servicetest::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ASSERT_TRUE(a_.start());
    ASSERT_TRUE(b_.start());
    hosts_.route(kA, a_.baseUrl());
    hosts_.route(kB, b_.baseUrl());
    hosts_.route(kR, servicetest::refusingAddress());
    previousSink_ = runtime::setPrintSink([this](const QString& line) { lines_ << line; });
  }
  void TearDown() override {
    runtime::setPrintSink(previousSink_);
    ServiceTest::TearDown();
  }
  void select() {
    auto run = servicetest::start(servicetest::completeTask(ServerFailover::selectAvailable()));
    ASSERT_TRUE(testsupport::waitUntil([&] { return run.done(); }));
  }
  [[nodiscard]] QStringList failoverLines() const {
    return lines_.filter(QStringLiteral("[failover]"));
  }
  [[nodiscard]] QString current() const {
    return zym::ZymServerOptions::availableServers()->currentServer();
  }

  servicetest::MappedHosts hosts_;
  backend::LocalBackend a_;
  backend::LocalBackend b_;
  QStringList lines_;
  runtime::PrintSink previousSink_;
};

TEST_F(ServerFailoverTest, TestServerIsNeverRacedOrReplaced) {
  ServerHosts::setBuiltIn({entry(kA), entry(kB)});
  auto servers = zym::ZymServerOptions::availableServers();
  servers->add(QStringLiteral("https://staging.zelvaro.app"), QStringLiteral("test"));
  servers->setCurrentServer(QStringLiteral("https://staging.zelvaro.app"));
  prefs().setString(ServerFailover::kSavedAddressKey,
                    QStringLiteral("https://staging.zelvaro.app"));
  select();
  EXPECT_EQ(current(), QStringLiteral("https://staging.zelvaro.app"));
  EXPECT_EQ(a_.requestsTo(kTime).size() + b_.requestsTo(kTime).size(), 0u);
  EXPECT_EQ(prefs().getString(ServerFailover::kSavedAddressKey),
            std::optional<QString>(QStringLiteral("https://staging.zelvaro.app")));
}

TEST_F(ServerFailoverTest, LastWinnerGetsTheHeadStartAndIsAdopted) {
  ServerHosts::setBuiltIn({entry(kA), entry(kB)});
  zym::ZymServerOptions::availableServers()->setCurrentServer(kA);
  prefs().setString(ServerFailover::kSavedAddressKey,
                    QStringLiteral("https://unknown.zelvaro.app"));
  prefs().setValue(ServerHosts::kRaceKey,
                   {{"winner", kB.toStdString()}, {"rtt", nlohmann::ordered_json::object()}});
  select();
  EXPECT_EQ(current(), kB);
  EXPECT_EQ(prefs().getString(ServerFailover::kSavedAddressKey), std::optional(kB));
  EXPECT_EQ(a_.requestsTo(kTime).size(), 0u);  // held back by B's head start
  EXPECT_TRUE(
      failoverLines().contains(QStringLiteral("[failover] ") + kA + QStringLiteral(" → ") + kB));

  clock_.advance(300ms);  // A is probed; the race is recorded when every probe ended
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return !telemetry_->crumbsIn(QStringLiteral("server.race")).empty(); }));
  const auto data = telemetry_->crumbsIn(QStringLiteral("server.race")).front().data;
  EXPECT_EQ(data.value(QStringLiteral("winner")).toString(), QStringLiteral("b.zelvaro.app"));
  EXPECT_EQ(data.value(QStringLiteral("preferred")).toString(), QStringLiteral("b.zelvaro.app"));
  EXPECT_GE(data.value(QStringLiteral("ms.a.zelvaro.app")).toLongLong(), 0);
  EXPECT_EQ(data.value(QStringLiteral("net.type")).toString(), QStringLiteral("unknown"));
  EXPECT_EQ(telemetry_->tags[QStringLiteral("server.winner")], QStringLiteral("b.zelvaro.app"));
  ASSERT_TRUE(testsupport::waitUntil([&] {
    return prefs().value(ServerHosts::kRaceKey)->contains("rtt") &&
           (*prefs().value(ServerHosts::kRaceKey))["rtt"].contains("a.zelvaro.app");
  }));
}

TEST_F(ServerFailoverTest, WinnerThatIsSavedAndCurrentChangesNothing) {
  ServerHosts::setBuiltIn({entry(kA), entry(kB)});
  zym::ZymServerOptions::availableServers()->setCurrentServer(kA);
  prefs().setString(ServerFailover::kSavedAddressKey, kA);
  select();
  EXPECT_EQ(current(), kA);
  EXPECT_TRUE(failoverLines().isEmpty());
}

TEST_F(ServerFailoverTest, NothingAnswersAndExcludedReserveStartFallsToFirstCandidate) {
  const QString refusingRegular = QStringLiteral("https://c.zelvaro.app");
  hosts_.route(refusingRegular, servicetest::refusingAddress());
  ServerHosts::setBuiltIn({entry(refusingRegular), entry(kR, true)});
  prefs().setString(ServerHosts::kReserveHostsKey, QStringLiteral("off"));
  zym::ZymServerOptions::availableServers()->setCurrentServer(kR);
  select();
  EXPECT_EQ(current(), refusingRegular);
  EXPECT_EQ(prefs().getString(ServerFailover::kSavedAddressKey), std::optional(refusingRegular));
  ASSERT_FALSE(telemetry_->crumbsIn(QStringLiteral("failover")).empty());
  EXPECT_EQ(telemetry_->crumbsIn(QStringLiteral("failover")).front().message,
            QStringLiteral("failover: ни один боевой адрес не ответил, остаёмся на ") + kR);
  EXPECT_TRUE(failoverLines().contains(
      QStringLiteral("[failover] ни один адрес не ответил, остаёмся на ") + kR));
}

TEST_F(ServerFailoverTest, StartupSelectionRunsOnceAsPrerequisite) {
  ServerHosts::setBuiltIn({entry(kA)});
  zym::ZymServerOptions::availableServers()->setCurrentServer(kA);
  auto& prerequisite = ServerFailover::startupSelection();
  int runs = 0;
  auto work = [&runs]() -> QCoro::Task<> {
    ++runs;
    co_await ServerFailover::selectAvailable();
  };
  prerequisite.start(work);
  prerequisite.start(work);
  auto after = servicetest::start(service::StartupPrerequisite::afterReady(
      prerequisite, []() -> QCoro::Task<QString> { co_return ServerFailover::currentAddress(); }));
  ASSERT_TRUE(testsupport::waitUntil([&] { return after.done(); }));
  EXPECT_EQ(**after.result, kA);
  EXPECT_EQ(runs, 1);
}

TEST_F(ServerFailoverTest, WebSocketAddressFollowsTheSelectedHost) {
  ServerHosts::setBuiltIn({entry(kA), entry(kB)});
  zym::ZymServerOptions::availableServers()->setCurrentServer(kA);
  EXPECT_EQ(ServerFailover::alignWebSocket(QStringLiteral("wss://b.zelvaro.app:8443/ws/live?x=1")),
            QStringLiteral("wss://a.zelvaro.app:8443/ws/live?x=1"));
  EXPECT_TRUE(
      failoverLines().contains(QStringLiteral("[failover] сокет: b.zelvaro.app → a.zelvaro.app")));
  EXPECT_EQ(ServerFailover::alignWebSocket(QStringLiteral("wss://a.zelvaro.app/ws")),
            QStringLiteral("wss://a.zelvaro.app/ws"));
  EXPECT_EQ(ServerFailover::alignWebSocket(QString()), QString());
  zym::ZymServerOptions::availableServers()->add(QStringLiteral("https://t.zelvaro.app"),
                                                 QStringLiteral("test"));
  zym::ZymServerOptions::availableServers()->setCurrentServer(
      QStringLiteral("https://t.zelvaro.app"));
  EXPECT_EQ(ServerFailover::alignWebSocket(QStringLiteral("wss://b.zelvaro.app/ws")),
            QStringLiteral("wss://b.zelvaro.app/ws"));
}

TEST_F(ServerFailoverTest, ConnectRecoversOnlyAfterNetworkFailures) {
  a_.failAlways(QStringLiteral("/Api/Auth/CheckToken"), backend::BackendReply::unauthorized());
  struct Case {
    QString url;
    bool recovers;
  };
  for (const Case& c :
       {Case{servicetest::refusingAddress() + QStringLiteral("/Api/Auth/CheckToken"), true},
        Case{a_.baseUrl() + QStringLiteral("/Api/Auth/CheckToken"), false}}) {
    SCOPED_TRACE(c.url.toStdString());
    auto provider = std::make_shared<zym::ZymDataProvider>(QStringLiteral("1.0.0"));
    int recoveries = 0;
    auto run = servicetest::start(ServerFailover::connectWithRecovery<nlohmann::ordered_json>(
        [provider, url = c.url]() {
          return provider->baseRequest(QStringLiteral("CheckToken"), QStringLiteral("POST"), url);
        },
        [&recoveries]() -> QCoro::Task<> {
          ++recoveries;
          throw std::runtime_error("recovery failed too");  // ignored
          co_return;
        }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return run.done(); }));
    EXPECT_TRUE(*run.error);  // the connect's own failure passes on
    EXPECT_THROW(std::rethrow_exception(*run.error), zym::ZymApiException);
    EXPECT_EQ(recoveries, c.recovers ? 1 : 0);
  }
}

}  // namespace
