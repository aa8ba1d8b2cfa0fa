#include <gtest/gtest.h>

#include "data_framework/provider/zym_auth_controller.h"
#include "platform/credentials/memory_credential_store.h"
#include "service/boot_connect_attempts.h"
#include "service/connect_attempts_provider.h"
#include "service/connect_failure_kind.h"
#include "tests/service/race_helpers.h"
#include "tests/service/real_failures.h"
#include "tests/service/service_fixture.h"

namespace {

using namespace std::chrono_literals;
using service::BootConnectAttempts;
using service::ConnectAttemptsProvider;
using service::ServerHosts;
using servicetest::entry;

const QString kCheck = QStringLiteral("/Api/Auth/CheckToken");

class ConnectAttemptsTest : public servicetest::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    for (auto* s : {&e1_, &e2_, &e3_}) ASSERT_TRUE(s->start());
    // Local servers stand in for the entry points here: requests must reach them.
    ServerHosts::setBuiltIn({entry(e1_.baseUrl()), entry(e2_.baseUrl()), entry(e3_.baseUrl())});
    zym::ZymServerOptions::availableServers()->setCurrentServer(e1_.baseUrl());
    provider_ = std::make_shared<ConnectAttemptsProvider>(
        QStringLiteral("1.0.0"), zym::ZymServerOptions::availableServers());
    provider_->setServerUri(e1_.baseUrl());
    ConnectAttemptsProvider::Hooks hooks;
    hooks.noteConnectAttempt = [this](int attempt, const QString& function, const QString& base) {
      attempts_ << QStringLiteral("%1 %2 %3").arg(attempt).arg(function, base);
    };
    hooks.noteSwitched = [this] { ++switched_; };
    hooks.sleep = [this](std::chrono::milliseconds pause) -> QCoro::Task<> {
      pauses_.push_back(pause);
      co_return;
    };
    provider_->setHooks(hooks);
  }

  std::exception_ptr call(const QString& function, const QString& url, bool autoRepeat, int count,
                          nlohmann::ordered_json* answer = nullptr) {
    zym::ZymBaseRequestOptions options;
    options.autoRepeat = autoRepeat;
    options.autoRepeatCount = count;
    auto run =
        servicetest::start(provider_->baseRequest(function, QStringLiteral("POST"), url, options));
    EXPECT_TRUE(testsupport::waitUntil([&] { return run.done(); }, 15s));
    if (answer && run.result->has_value()) *answer = **run.result;
    return *run.error;
  }

  backend::LocalBackend e1_, e2_, e3_;
  std::shared_ptr<ConnectAttemptsProvider> provider_;
  QStringList attempts_;
  std::vector<std::chrono::milliseconds> pauses_;
  int switched_ = 0;
};

TEST_F(ConnectAttemptsTest, ServerErrorsCycleThroughTheRotationWithGrowingPauses) {
  for (auto* s : {&e1_, &e2_, &e3_})
    s->failAlways(kCheck, backend::BackendReply::error(503, QStringLiteral("down")));
  const auto failure = call(QStringLiteral("CheckToken"), e1_.baseUrl() + kCheck, true, 6);
  ASSERT_TRUE(failure);
  EXPECT_EQ(attempts_.size(), 6);
  EXPECT_TRUE(attempts_[0].endsWith(e1_.baseUrl()));
  EXPECT_TRUE(attempts_[1].endsWith(e2_.baseUrl()));
  EXPECT_TRUE(attempts_[2].endsWith(e3_.baseUrl()));
  EXPECT_TRUE(attempts_[3].endsWith(e1_.baseUrl()));
  EXPECT_EQ(pauses_,
            (std::vector<std::chrono::milliseconds>{500ms, 1000ms, 2000ms, 5000ms, 5000ms}));
  EXPECT_EQ(e1_.requestsTo(kCheck).size(), 2u);
  const auto crumbs = telemetry_->crumbsIn(QStringLiteral("boot.connect"));
  ASSERT_EQ(crumbs.size(), 5u);
  EXPECT_EQ(crumbs[0].data.value(QStringLiteral("kind")).toString(), QStringLiteral("http"));
  EXPECT_EQ(crumbs[0].data.value(QStringLiteral("host")).toString(), QStringLiteral("127.0.0.1"));
}

TEST_F(ConnectAttemptsTest, RefusalEndsTheRunAtOnce) {
  for (const auto& reply : {backend::BackendReply::unauthorized(),
                            backend::BackendReply::error(403, QStringLiteral("no"))}) {
    attempts_.clear();
    e1_.failAlways(kCheck, reply);
    EXPECT_TRUE(call(QStringLiteral("CheckToken"), e1_.baseUrl() + kCheck, true, 10));
    EXPECT_EQ(attempts_.size(), 1);
    EXPECT_TRUE(pauses_.empty());
  }
}

TEST_F(ConnectAttemptsTest, SuccessOnAnotherEntryPointMovesTheApplicationThere) {
  e1_.failAlways(kCheck, backend::BackendReply::error(503, QStringLiteral("down")));
  e2_.failAlways(kCheck, backend::BackendReply::json({{"result", true}}));
  nlohmann::ordered_json answer;
  EXPECT_FALSE(call(QStringLiteral("CheckToken"), e1_.baseUrl() + kCheck, true, 5, &answer));
  EXPECT_EQ(answer["result"], true);
  EXPECT_EQ(attempts_.size(), 2);
  EXPECT_EQ(provider_->serverUri(), e2_.baseUrl());
  EXPECT_EQ(zym::ZymServerOptions::availableServers()->currentServer(), e2_.baseUrl());
  EXPECT_EQ(prefs().getString(service::ServerFailover::kSavedAddressKey),
            std::optional(e2_.baseUrl()));
  EXPECT_EQ(switched_, 1);
  EXPECT_EQ(telemetry_->crumbsIn(QStringLiteral("server.host")).size(), 1u);

  // Success on the first entry point changes nothing.
  attempts_.clear();
  EXPECT_FALSE(call(QStringLiteral("CheckToken"), e2_.baseUrl() + kCheck, true, 5));
  EXPECT_EQ(attempts_.size(), 1);
  EXPECT_EQ(switched_, 1);
}

TEST_F(ConnectAttemptsTest, OtherCallsGoTheFrameworkWay) {
  e1_.failAlways(QStringLiteral("/Api/Auth/AnonymousLogin"),
                 backend::BackendReply::error(503, QStringLiteral("down")));
  EXPECT_TRUE(call(QStringLiteral("AnonymousLogin"),
                   e1_.baseUrl() + QStringLiteral("/Api/Auth/AnonymousLogin"), false, 5));
  backend::LocalBackend outside;
  ASSERT_TRUE(outside.start());
  outside.failAlways(QStringLiteral("/Api/Auth/AnonymousLogin"),
                     backend::BackendReply::error(503, QStringLiteral("down")));
  EXPECT_TRUE(call(QStringLiteral("AnonymousLogin"),
                   outside.baseUrl() + QStringLiteral("/Api/Auth/AnonymousLogin"), true, 1));
  EXPECT_TRUE(attempts_.isEmpty());
  EXPECT_EQ(outside.requestsTo(QStringLiteral("/Api/Auth/AnonymousLogin")).size(), 1u);
}

TEST_F(ConnectAttemptsTest, SilentReserveCostsOneAttemptAndGetsNoRequest) {
  ServerHosts::setBuiltIn({entry(e1_.baseUrl()), entry(e3_.baseUrl(), true)});
  e1_.failAlways(kCheck, backend::BackendReply::error(503, QStringLiteral("down")));
  e3_.failAlways(QStringLiteral("/Api/GetServerTime"),
                 backend::BackendReply::error(503, QStringLiteral("down")));
  // e2 is still listed from the first list; leave it out of this rotation.
  ServerHosts::applyEntryPointsSetting(std::nullopt);
  EXPECT_TRUE(call(QStringLiteral("CheckToken"), e1_.baseUrl() + kCheck, true, 2));
  EXPECT_EQ(attempts_.size(), 2);
  EXPECT_EQ(e3_.requestsTo(QStringLiteral("/Api/GetServerTime")).size(), 1u);
  EXPECT_EQ(e3_.requestsTo(kCheck).size(), 0u);
  const auto crumbs = telemetry_->crumbsIn(QStringLiteral("boot.connect"));
  ASSERT_EQ(crumbs.size(), 1u);
}

TEST_F(ConnectAttemptsTest, CallerTimeLimitAndOuterWait) {
  servicetest::SilentServer silent;
  e2_.failAlways(kCheck, backend::BackendReply::json({{"result", true}}));
  std::vector<std::chrono::milliseconds> limits;
  BootConnectAttempts::Run run;
  run.bases = {silent.address(), e2_.baseUrl()};
  run.maxAttempts = 2;
  run.limit = 3s;
  auto provider = std::make_shared<zym::ZymDataProvider>(QStringLiteral("1.0.0"));
  run.attempt = [provider, &limits](QString base, std::chrono::milliseconds limit) {
    limits.push_back(limit);
    zym::ZymBaseRequestOptions options;
    options.timeout = 60s;  // ignores its limit: the outer wait ends it
    return provider->baseRequest(QStringLiteral("CheckToken"), QStringLiteral("POST"),
                                 base + kCheck, options);
  };
  run.sleep = [](std::chrono::milliseconds) -> QCoro::Task<> { co_return; };
  auto running = servicetest::start(BootConnectAttempts::run(run));
  ASSERT_TRUE(testsupport::waitUntil([&] { return silent.accepted() > 0; }));
  clock_.advance(6999ms);
  EXPECT_FALSE(running.done());
  clock_.advance(1ms);
  ASSERT_TRUE(testsupport::waitUntil([&] { return running.done(); }));
  ASSERT_TRUE(running.result->has_value());
  EXPECT_EQ((*running.result)->host, e2_.baseUrl());
  EXPECT_EQ((*running.result)->attempt, 2);
  EXPECT_EQ(limits, (std::vector<std::chrono::milliseconds>{3s, 3s}));
}

TEST_F(ConnectAttemptsTest, RetryRuleOnRealFailures) {
  e1_.failAlways(QStringLiteral("/Api/Five"),
                 backend::BackendReply::error(503, QStringLiteral("down")));
  e1_.failAlways(QStringLiteral("/Api/Four"), backend::BackendReply::unauthorized());
  EXPECT_TRUE(BootConnectAttempts::isRetryable(
      servicetest::failureOfCall(e1_.baseUrl() + QStringLiteral("/Api/Five"))));
  EXPECT_FALSE(BootConnectAttempts::isRetryable(
      servicetest::failureOfCall(e1_.baseUrl() + QStringLiteral("/Api/Four"))));
  EXPECT_FALSE(BootConnectAttempts::isRetryable(
      servicetest::failureOfCall(e1_.baseUrl() + QStringLiteral("/Api/None"))));
  const auto refused =
      servicetest::failureOfCall(servicetest::refusingAddress() + QStringLiteral("/Api/X"));
  EXPECT_TRUE(BootConnectAttempts::isRetryable(refused));
  EXPECT_EQ(service::classifyConnectFailure(refused), QStringLiteral("connection"));
  EXPECT_THROW(testsupport::runTask(BootConnectAttempts::run({})), std::invalid_argument);
}

TEST_F(ConnectAttemptsTest, PathAfterBaseOnlyForKnownEntryPoints) {
  EXPECT_EQ(BootConnectAttempts::pathAfterBase(
                e1_.baseUrl() + QStringLiteral("/Api/Auth/CheckToken?x=1"), e1_.baseUrl()),
            std::optional<QString>(QStringLiteral("/Api/Auth/CheckToken?x=1")));
  EXPECT_FALSE(BootConnectAttempts::pathAfterBase(QStringLiteral("https://x.zelvaro.app/Api"),
                                                  QStringLiteral("https://x.zelvaro.app")));
  EXPECT_FALSE(BootConnectAttempts::pathAfterBase(QStringLiteral("/Api"), QString()));
}

}  // namespace

namespace {

class Controller final : public zym::ZymAuthController {
 public:
  QCoro::Task<> onRetry(std::exception_ptr) override {
    ++retries;
    co_return;
  }
  QCoro::Task<> showErrorByString(QString) override { co_return; }
  QCoro::Task<> loadProviderData() override {
    loaded = true;
    co_return;
  }
  int retries = 0;
  bool loaded = false;
};

TEST_F(ConnectAttemptsTest, DuringConnectASilentEntryPointCostsOneShortAttempt) {
  servicetest::SilentServer silent;
  ServerHosts::setBuiltIn({entry(silent.address()), entry(e2_.baseUrl())});
  auto servers = zym::ZymServerOptions::availableServers();
  servers->setCurrentServer(silent.address());
  prefs().setString(service::ServerFailover::kSavedAddressKey, silent.address());
  auto provider = std::make_shared<ConnectAttemptsProvider>(
      QStringLiteral("1.0.0"), servers,
      zym::ZymDataProviderOptions{
          .preferences = preferences::PreferenceStore::instance(),
          .credentials = std::make_shared<credentials::MemoryCredentialStore>()});
  provider->setServerUri(silent.address());
  zym::ZymProviderTimings timings;
  timings.authConnectTimeout = 80ms;  // the silent entry's attempt ends on its own limit
  provider->setTimings(timings);
  ConnectAttemptsProvider::Hooks hooks;
  hooks.noteConnectAttempt = [this](int attempt, const QString& function, const QString& base) {
    attempts_ << QStringLiteral("%1 %2 %3").arg(attempt).arg(function, base);
  };
  hooks.noteSwitched = [this] { ++switched_; };
  hooks.sleep = [this](std::chrono::milliseconds pause) -> QCoro::Task<> {
    pauses_.push_back(pause);
    co_return;
  };
  provider->setHooks(hooks);
  auto controller = std::make_shared<Controller>();
  auto run = servicetest::start(servicetest::completeTask(provider->connect(controller)));
  ASSERT_TRUE(testsupport::waitUntil([&] { return run.done(); }, 10s));
  if (*run.error) std::rethrow_exception(*run.error);
  ASSERT_EQ(attempts_.size(), 2);
  EXPECT_EQ(attempts_[0], QStringLiteral("1 AnonymousLogin ") + silent.address());
  EXPECT_EQ(attempts_[1], QStringLiteral("2 AnonymousLogin ") + e2_.baseUrl());
  EXPECT_EQ(pauses_, std::vector<std::chrono::milliseconds>{500ms});
  EXPECT_EQ(controller->retries, 1);
  EXPECT_EQ(provider->serverUri(), e2_.baseUrl());
  EXPECT_EQ(switched_, 1);
  EXPECT_TRUE(controller->loaded);
}

}  // namespace
