#include "observability/boot_stages.h"
#include "data_framework/transport/zym_api_exception.h"
#include "platform/reactive/completer.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"
#include "tests/support/event_loop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using observability::BootFailureKind;
using observability::BootFailureTrigger;
using observability::BootRunOutcome;
using observability::BootStage;
using observability::BootStages;
using observability::BootTelemetryEvent;

class MemoryJournal final : public observability::BootJournal {
 public:
  void save(const nlohmann::ordered_json& record) override { stored = record; }
  std::optional<nlohmann::ordered_json> load() override { return stored; }
  void remove() override {
    stored.reset();
    removed = true;
  }
  std::optional<nlohmann::ordered_json> stored;
  bool removed = false;
};

// One run of the critical work, ended by the test.
struct Gate {
  reactive::Completer<std::exception_ptr> end;
};

QCoro::Task<> awaitGate(std::shared_ptr<Gate> gate) {
  const std::exception_ptr error = co_await gate->end;
  if (error) {
    std::rethrow_exception(error);
  }
}

QCoro::Task<> collect(QCoro::Task<BootRunOutcome> run,
                      std::shared_ptr<std::optional<BootRunOutcome>> outcome,
                      std::shared_ptr<std::exception_ptr> error) {
  try {
    *outcome = co_await std::move(run);
  } catch (...) {
    *error = std::current_exception();
  }
}

std::exception_ptr connectionError() {
  return std::make_exception_ptr(
      zym::ZymApiException({.errorType = http::HttpFailureKind::connectionError,
                            .code = 1,
                            .message = QStringLiteral("Connection refused")}));
}
std::exception_ptr httpError() {
  return std::make_exception_ptr(
      zym::ZymApiException({.errorType = http::HttpFailureKind::badResponse,
                            .code = 500,
                            .message = QStringLiteral("ERROR 500")}));
}
std::exception_ptr localError() {
  return std::make_exception_ptr(runtime::StateError(QStringLiteral("store closed")));
}

class BootStagesTest : public ::testing::Test {
 protected:
  void SetUp() override { make(); }

  void make() {
    BootStages::Options options;
    options.clock = clock;
    options.reporter = [this](const BootTelemetryEvent& event) { events.push_back(event); };
    options.journal = journal;
    options.sampler = [this] { return sample; };
    stages = std::make_unique<BootStages>(std::move(options));
    stages->begin(QStringLiteral("windows"), QStringLiteral("1.2.3"));
  }

  void settle() {
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents();
    }
  }
  void advance(std::chrono::milliseconds step) {
    clock->advance(step);
    settle();
  }

  // Starts runCritical; every attempt (first or retry) waits on a new gate.
  void runCritical() {
    auto work = [this]() {
      gates.push_back(std::make_shared<Gate>());
      return awaitGate(gates.back());
    };
    runtime::fireAndForget(collect(stages->runCritical(work, work), outcome, error));
    settle();
  }
  void endAttempt(std::exception_ptr failure = nullptr) {
    gates.back()->end.complete(std::move(failure));
    settle();
  }

  [[nodiscard]] const std::optional<observability::BootFailure>& failure() const {
    return stages->current().failure;
  }
  [[nodiscard]] std::chrono::milliseconds autoRetryIn() const {
    return std::chrono::milliseconds(clock->now().msecsTo(*stages->current().autoRetryAt));
  }
  [[nodiscard]] int eventsTitled(const QString& title) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const auto& e) { return e.title == title; }));
  }

  std::shared_ptr<observability::ManualBootClock> clock =
      std::make_shared<observability::ManualBootClock>();
  std::shared_ptr<MemoryJournal> journal = std::make_shared<MemoryJournal>();
  std::vector<BootTelemetryEvent> events;
  bool sample = true;
  std::unique_ptr<BootStages> stages;
  std::vector<std::shared_ptr<Gate>> gates;
  std::shared_ptr<std::optional<BootRunOutcome>> outcome =
      std::make_shared<std::optional<BootRunOutcome>>();
  std::shared_ptr<std::exception_ptr> error = std::make_shared<std::exception_ptr>();
};

TEST_F(BootStagesTest, StageTimeOutShowsATimeoutFailureOnceAndNoAutomaticRetry) {
  advance(60s);  // before runCritical a stage never times out
  EXPECT_FALSE(failure());
  runCritical();
  advance(14999ms);
  EXPECT_FALSE(failure());
  advance(1ms);
  ASSERT_TRUE(failure());
  EXPECT_EQ(failure()->stage, BootStage::preparing);
  EXPECT_EQ(failure()->trigger, BootFailureTrigger::timeout);
  EXPECT_EQ(failure()->kind, BootFailureKind::unknown);
  EXPECT_TRUE(failure()->beforeConnect);
  EXPECT_EQ(failure()->stageElapsed, 15000ms);
  EXPECT_FALSE(stages->current().autoRetryAt);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].title, QStringLiteral("boot stage timeout: preparing"));
  EXPECT_EQ(events[0].fingerprint, QStringList({"boot-stage-timeout", "preparing", "unknown"}));
  EXPECT_EQ(events[0].tags.value(QStringLiteral("boot.beforeConnect")), QStringLiteral("true"));
  ASSERT_TRUE(journal->stored);
  EXPECT_EQ((*journal->stored)["trigger"], "timeout");
  // The work still runs; when it ends, the start is done.
  endAttempt();
  ASSERT_TRUE(*outcome);
  EXPECT_EQ(**outcome, BootRunOutcome::done);
}

TEST_F(BootStagesTest, TimeoutInConnectingGoesAwayWithTheFirstAnswer) {
  runCritical();
  stages->noteConnectStarted();
  EXPECT_EQ(stages->current().stage, BootStage::connecting);
  advance(30s);
  ASSERT_TRUE(failure());
  EXPECT_EQ(failure()->stage, BootStage::connecting);
  EXPECT_FALSE(failure()->beforeConnect);
  // Any successful request moves on, boot request or not.
  stages->noteOutcome(std::nullopt, std::nullopt, QStringLiteral("GetServerTime"), 200,
                      QStringLiteral("https://h/Api/GetServerTime"));
  EXPECT_EQ(stages->current().stage, BootStage::authorizing);
  EXPECT_FALSE(failure());
}

TEST_F(BootStagesTest, AutomaticRetriesWaitLongerAndAUserRetryStartsAgain) {
  runCritical();
  const std::chrono::milliseconds delays[] = {5s, 10s, 20s};
  for (const auto delay : delays) {
    const int attempt = stages->current().attempt;
    endAttempt(connectionError());
    ASSERT_TRUE(failure());
    EXPECT_EQ(failure()->kind, BootFailureKind::connection);
    EXPECT_EQ(autoRetryIn(), delay);
    advance(delay - 1ms);
    EXPECT_EQ(stages->current().attempt, attempt);
    advance(1ms);
    EXPECT_EQ(stages->current().attempt, attempt + 1);
    EXPECT_FALSE(failure());
  }
  endAttempt(connectionError());
  EXPECT_EQ(autoRetryIn(), 40s);
  stages->retry();  // the user's retry starts the count again
  settle();
  EXPECT_FALSE(failure());
  endAttempt(connectionError());
  EXPECT_EQ(autoRetryIn(), 5s);
}

TEST_F(BootStagesTest, NoAutomaticRetryAfterTheFifth) {
  runCritical();
  const std::chrono::milliseconds delays[] = {5s, 10s, 20s, 40s, 60s};
  for (const auto delay : delays) {
    endAttempt(httpError());
    ASSERT_TRUE(stages->current().autoRetryAt);
    EXPECT_EQ(autoRetryIn(), delay);
    advance(delay);
  }
  endAttempt(httpError());
  ASSERT_TRUE(failure());
  EXPECT_EQ(failure()->kind, BootFailureKind::http);
  EXPECT_FALSE(stages->current().autoRetryAt);
  const int attempt = stages->current().attempt;
  advance(600s);
  EXPECT_EQ(stages->current().attempt, attempt);
  EXPECT_TRUE(failure());
  EXPECT_EQ(gates.size(), 6u);
}

TEST_F(BootStagesTest, SecondLocalFailureBeforeConnectRequiresARestart) {
  runCritical();
  endAttempt(localError());
  ASSERT_TRUE(failure());
  EXPECT_EQ(failure()->kind, BootFailureKind::local);
  EXPECT_FALSE(failure()->restartRequired);
  EXPECT_TRUE(failure()->errorType->contains(QStringLiteral("StateError")));
  stages->retry();
  settle();
  endAttempt(localError());
  ASSERT_TRUE(failure());
  EXPECT_TRUE(failure()->restartRequired);
  EXPECT_FALSE(stages->current().autoRetryAt);
  const int attempt = stages->current().attempt;
  stages->retry();
  stages->networkAvailable();
  settle();
  EXPECT_EQ(stages->current().attempt, attempt);
  EXPECT_EQ(gates.size(), 2u);
}

TEST_F(BootStagesTest, NetworkChangeDuringAnAttemptRetriesAtOnceWithoutAFailure) {
  runCritical();
  stages->networkAvailable();
  endAttempt(connectionError());
  EXPECT_FALSE(failure());
  EXPECT_EQ(stages->current().attempt, 2);
  EXPECT_EQ(gates.size(), 2u);
  EXPECT_TRUE(events.empty());
}

TEST_F(BootStagesTest, NetworkBackRetriesNetworkFailuresOnly) {
  runCritical();
  endAttempt(httpError());
  stages->networkAvailable();
  settle();
  EXPECT_TRUE(failure());
  EXPECT_EQ(gates.size(), 1u);
  stages->retry();
  settle();
  endAttempt(connectionError());
  stages->networkAvailable();
  settle();
  EXPECT_FALSE(failure());
  EXPECT_EQ(gates.size(), 3u);
}

TEST_F(BootStagesTest, OpenSavedDataOnlyWhenOffered) {
  runCritical();
  endAttempt(connectionError());
  stages->continueOffline();
  settle();
  EXPECT_FALSE(*outcome);
  stages->setCanContinueOffline(true);
  stages->continueOffline();
  settle();
  ASSERT_TRUE(*outcome);
  EXPECT_EQ(**outcome, BootRunOutcome::continueOffline);
  ASSERT_TRUE(stages->pendingAttempt());
  EXPECT_TRUE(stages->pendingAttempt()->isSettled());
  EXPECT_TRUE(stages->pendingAttempt()->error());
}

TEST_F(BootStagesTest, ASuccessfulBootRequestRestartsTheDataLoadTimeout) {
  runCritical();
  stages->noteConnectStarted();
  stages->noteOutcome(std::nullopt, std::nullopt, QStringLiteral("CheckToken"), 200, {});
  stages->enter(BootStage::loadingData);
  advance(80s);
  stages->noteOutcome(std::nullopt, std::nullopt, QStringLiteral("/Api/UserItem"), 200,
                      QStringLiteral("https://h/Api/UserItem"));
  advance(80s);
  EXPECT_FALSE(failure());
  advance(10s);
  ASSERT_TRUE(failure());
  EXPECT_EQ(failure()->stage, BootStage::loadingData);
}

TEST_F(BootStagesTest, ServerFailuresOfBootRequestsMarkRetryingAndFeedTheTimeoutKind) {
  runCritical();
  stages->noteConnectStarted();
  stages->noteOutcome(QStringLiteral("Host api.invalid not found"),
                      QStringLiteral("connectionError"), QStringLiteral("CheckToken"), std::nullopt,
                      {});
  EXPECT_TRUE(stages->current().retrying);
  // Not a boot request: nothing changes.
  stages->noteOutcome(std::nullopt, std::nullopt, QStringLiteral("TeamItem"), 500, {});
  advance(30s);
  ASSERT_TRUE(failure());
  EXPECT_EQ(failure()->kind, BootFailureKind::dns);
  EXPECT_EQ(failure()->errorType, QStringLiteral("connectionError"));
  stages->noteOutcome(std::nullopt, std::nullopt, QStringLiteral("CheckToken"), 200, {});
  EXPECT_FALSE(stages->current().retrying);
}

TEST_F(BootStagesTest, EachFailureIsReportedOncePerStageAndKindThenRecovered) {
  runCritical();
  endAttempt(connectionError());
  stages->retry();
  settle();
  endAttempt(connectionError());
  stages->retry();
  settle();
  endAttempt(httpError());
  stages->retry();
  settle();
  endAttempt();
  EXPECT_EQ(eventsTitled(QStringLiteral("boot stage error")), 2);
  EXPECT_EQ(events[0].fingerprint, QStringList({"boot-stage-error", "preparing", "connection"}));
  stages->finish(QStringLiteral("init finished"));
  stages->finish(QStringLiteral("again"));
  EXPECT_EQ(eventsTitled(QStringLiteral("boot stage recovered")), 1);
  EXPECT_EQ(eventsTitled(QStringLiteral("boot normal sampled")), 0);
  EXPECT_TRUE(journal->removed);
  EXPECT_FALSE(journal->stored);
}

TEST_F(BootStagesTest, NormalLaunchIsSampledOnlyWithARole) {
  struct Case {
    bool withRole;
    bool sampled;
    int expected;
  };
  for (const Case c : {Case{false, true, 0}, Case{true, false, 0}, Case{true, true, 1}}) {
    events.clear();
    sample = c.sampled;
    make();
    if (c.withRole) {
      stages->setRoleProvider([] { return std::optional<int>(3); });
    }
    runCritical();
    stages->noteConnectStarted();
    advance(1500ms);
    endAttempt();
    stages->finish(QStringLiteral("offline snapshot"));
    ASSERT_EQ(eventsTitled(QStringLiteral("boot normal sampled")), c.expected);
    if (c.expected) {
      const BootTelemetryEvent& event = events.back();
      EXPECT_EQ(event.tags.value(QStringLiteral("boot.role")), QStringLiteral("3"));
      EXPECT_EQ(event.context.value(QStringLiteral("offlineSnapshot")).toBool(), true);
      const QJsonObject perStage = event.context.value(QStringLiteral("stageElapsedMs")).toObject();
      EXPECT_EQ(perStage.size(), 5);
      EXPECT_EQ(perStage.value(QStringLiteral("connecting")).toInteger(), 1500);
      EXPECT_EQ(perStage.value(QStringLiteral("permissions")).toInteger(), 0);
    }
  }
}

TEST_F(BootStagesTest, PreviousLaunchIsToldAfterFinishThenForgotten) {
  struct Case {
    bool leftApp;
    const char* title;
    const char* line;
  };
  for (const Case c : {Case{true, "boot previous closed", "previous launch closed on splash"},
                       Case{false, "boot previous unfinished", "previous unfinished launch"}}) {
    events.clear();
    nlohmann::ordered_json previous = {{"launchId", "0badf00d"}, {"version", "1.2.2"},
                                       {"platform", "windows"},  {"stage", "loadingData"},
                                       {"attempt", 2},           {"secret", "x"}};
    if (c.leftApp) {
      previous["leftApp"] = true;
    }
    journal->stored = previous;
    make();
    EXPECT_TRUE(stages->diagnosticsReport().contains(
        QString::fromLatin1(c.line) + QStringLiteral(": stage=loadingData, version=1.2.2")));
    // The previous record was read before this launch wrote its own.
    EXPECT_EQ((*journal->stored)["launchId"], stages->launchId().toStdString());
    stages->finish(QStringLiteral("init finished"));
    ASSERT_EQ(eventsTitled(QString::fromLatin1(c.title)), 1);
    const BootTelemetryEvent& event = events.back();
    EXPECT_EQ(event.fingerprint.last(), QStringLiteral("loadingData"));
    EXPECT_EQ(event.tags.value(QStringLiteral("boot.previousEnd")),
              c.leftApp ? QStringLiteral("closed") : QStringLiteral("unfinished"));
    EXPECT_EQ(event.context.value(QStringLiteral("currentLaunchId")).toString(),
              stages->launchId());
    EXPECT_FALSE(event.context.contains(QStringLiteral("secret")));
    EXPECT_FALSE(journal->stored);
  }
}

TEST_F(BootStagesTest, JournalRecordKeepsItsKeysInOrderAndTheLeftAppFlag) {
  runCritical();
  advance(15s);
  stages->setLeftApp(true);
  ASSERT_TRUE(journal->stored);
  std::vector<std::string> keys;
  for (auto it = journal->stored->begin(); it != journal->stored->end(); ++it) {
    keys.push_back(it.key());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"launchId", "version", "platform", "stage", "attempt",
                                            "startedAt", "stageElapsedMs", "kind", "trigger",
                                            "leftApp"}));
  EXPECT_EQ((*journal->stored)["startedAt"], "2023-11-14T22:13:20.000Z");
  stages->setLeftApp(false);
  EXPECT_FALSE(journal->stored->contains("leftApp"));
  EXPECT_EQ(stages->launchId().size(), 8);
}

QCoro::Task<int> never(std::shared_ptr<Gate> gate) {
  co_await gate->end;
  co_return 1;
}
QCoro::Task<int> now() { co_return 7; }

QCoro::Task<> guardInto(BootStages& stages, std::function<QCoro::Task<int>()> action,
                        std::shared_ptr<std::optional<int>> result) {
  *result = co_await stages.guardLocal<int>(QStringLiteral("prefs"), std::move(action),
                                            [] { return -1; });
}

TEST_F(BootStagesTest, LocalStepsRunUnderABudget) {
  auto first = std::make_shared<std::optional<int>>();
  auto second = std::make_shared<std::optional<int>>();
  auto quick = std::make_shared<std::optional<int>>();
  auto gate = std::make_shared<Gate>();
  runtime::fireAndForget(guardInto(
      *stages, [gate] { return never(gate); }, first));
  runtime::fireAndForget(guardInto(
      *stages, [gate] { return never(gate); }, second));
  runtime::fireAndForget(guardInto(
      *stages, [] { return now(); }, quick));
  settle();
  EXPECT_EQ(*quick, 7);
  advance(9999ms);
  EXPECT_FALSE(*first);
  advance(1ms);
  EXPECT_EQ(*first, -1);
  EXPECT_EQ(*second, -1);
  ASSERT_EQ(eventsTitled(QStringLiteral("boot step timeout")), 1);
  EXPECT_EQ(events.back().context.value(QStringLiteral("budgetMs")).toInteger(), 10000);
  gate->end.complete(nullptr);  // the late result is dropped
  settle();
  EXPECT_EQ(*first, -1);
}

QCoro::Task<int> broken() {
  throw runtime::StateError(QStringLiteral("prefs unreadable"));
  co_return 0;
}

TEST_F(BootStagesTest, ALocalStepThatFailsInTimePassesItsErrorOn) {
  auto result = std::make_shared<std::optional<int>>();
  EXPECT_THROW(testsupport::runTask(guardInto(
                   *stages, [] { return broken(); }, result)),
               runtime::StateError);
  EXPECT_FALSE(*result);
  advance(20s);
  EXPECT_EQ(eventsTitled(QStringLiteral("boot step timeout")), 0);
}

TEST_F(BootStagesTest, AfterFinishOnlyTheReportAndTheOfflineOfferStillAct) {
  runCritical();
  stages->finish(QStringLiteral("init finished"));
  const auto view = stages->current();
  stages->enter(BootStage::loadingData);
  stages->noteConnectStarted();
  stages->networkAvailable();
  advance(600s);
  EXPECT_EQ(stages->current(), view);
  stages->setCanContinueOffline(true);
  EXPECT_TRUE(stages->current().canContinueOffline);
  // An attempt that fails after the finish reaches the caller.
  endAttempt(connectionError());
  EXPECT_TRUE(*error);
}

TEST_F(BootStagesTest, DiagnosticsReportIsExactAndCarriesNoSecrets) {
  stages->setServerAddressProvider(
      [] { return QStringLiteral("https://user:hunter2@api.example.com:8443/Api?token=abc123"); });
  stages->setServerGroupProvider([] { return QStringLiteral("main"); });
  stages->setNetworkTagsProvider([] {
    return QMap<QString, QString>{{QStringLiteral("net.type"), QStringLiteral("wifi")}};
  });
  runCritical();
  stages->noteConnectStarted();
  stages->noteConnectAttempt(2, QStringLiteral("CheckToken?token=abc123"),
                             QStringLiteral("http://mirror.example.com/x?code=987654"));
  stages->noteOutcome(QStringLiteral("ERROR 500"), QStringLiteral("badResponse"),
                      QStringLiteral("CheckToken"), 500, {});
  advance(2500ms);
  endAttempt(httpError());
  const QString report = stages->diagnosticsReport();
  const QStringList lines = report.split(QLatin1Char('\n'));
  const QStringList expected = {
      QStringLiteral("Zelvaro — startup diagnostics"),
      QStringLiteral("launch: ") + stages->launchId(),
      QStringLiteral("version: 1.2.3"),
      QStringLiteral("platform: windows"),
      QStringLiteral("server: https://api.example.com:8443 (main)"),
      QStringLiteral("stage: connecting"),
      QStringLiteral("attempt: 1"),
      QStringLiteral("stage elapsed: 2.5 s"),
      QStringLiteral("total elapsed: 2.5 s"),
      QStringLiteral("connect attempt: 2 · CheckToken?token=*** → http://mirror.example.com"),
      QStringLiteral("network: wifi"),
      QStringLiteral("failure: error / http / HTTP 500 / zym::ZymApiException"),
  };
  EXPECT_EQ(lines, expected) << report.toStdString();
  for (const char* secret : {"hunter2", "abc123", "987654", "user:"}) {
    EXPECT_FALSE(report.contains(QLatin1String(secret))) << secret;
  }
  ASSERT_FALSE(events.empty());
  const QJsonObject context = events.back().context;
  EXPECT_EQ(context.value(QStringLiteral("server")).toString(),
            QStringLiteral("https://api.example.com:8443"));
  EXPECT_EQ(context.value(QStringLiteral("connectHost")).toString(),
            QStringLiteral("http://mirror.example.com"));
  EXPECT_EQ(context.value(QStringLiteral("statusCode")).toInt(), 500);
  EXPECT_EQ(events.back().tags.value(QStringLiteral("net.type")), QStringLiteral("wifi"));
}

TEST_F(BootStagesTest, AMachineGoneWhileItsAttemptRunsEndsTheRunWithAnError) {
  runCritical();
  stages.reset();
  endAttempt();
  EXPECT_FALSE(*outcome);
  EXPECT_TRUE(*error);
}

TEST(BootStagesFunctionsTest, SafeServerAddressKeepsSchemeHostAndPort) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://api.example.com/path?token=1", "https://api.example.com"},
      {"  http://10.0.0.5:5077/Api  ", "http://10.0.0.5:5077"},
      {"api.example.com/x", "https://api.example.com"},
      {"api.example.com:8443", "https://api.example.com:8443"},
      {"https://u:p@host.example:9000/#frag", "https://host.example:9000"},
      {"", "(unknown)"},
      {"not a url at all", "(unknown)"},
      {"http://", "(unknown)"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(observability::safeServerAddress(QString::fromLatin1(input)),
              QString::fromLatin1(expected))
        << input;
  }
}

TEST(BootStagesFunctionsTest, BootRequestsAreTheSignInCallsAndTheUserRecordWhileLoading) {
  struct Case {
    BootStage stage;
    const char* function;
    const char* url;
    bool boot;
  };
  const Case cases[] = {
      {BootStage::connecting, "", "", true},
      {BootStage::connecting, "CheckToken", "", true},
      {BootStage::authorizing, "AnonymousLogin", "", true},
      {BootStage::authorizing, "SetLocale", "", true},
      {BootStage::authorizing, "CheckVersion", "", false},
      {BootStage::authorizing, "/Api/UserItem", "", false},
      {BootStage::loadingData, "/Api/UserItem", "", true},
      {BootStage::loadingData, "", "https://h/Api/UserItem", true},
      {BootStage::loadingData, "/Api/TeamItem", "https://h/Api/TeamItem", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(observability::isBootStageRequest(c.stage, QString::fromLatin1(c.function),
                                                QString::fromLatin1(c.url)),
              c.boot)
        << c.function << " " << c.url;
  }
}

}  // namespace
