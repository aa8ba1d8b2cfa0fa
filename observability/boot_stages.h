#pragma once

#include "observability/boot_clock.h"
#include "platform/reactive/completer.h"
#include "platform/reactive/observable.h"
#include "platform/runtime/fire_and_forget.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace observability {

enum class BootStage { preparing, permissions, connecting, authorizing, loadingData };
enum class BootFailureTrigger { error, timeout };
enum class BootFailureKind { dns, tls, networkTimeout, connection, http, auth, local, unknown };
enum class BootRunOutcome { done, continueOffline };

[[nodiscard]] QString bootStageName(BootStage stage);
[[nodiscard]] QString bootFailureTriggerName(BootFailureTrigger trigger);
[[nodiscard]] QString bootFailureKindName(BootFailureKind kind);
// dns, connection, networkTimeout and tls.
[[nodiscard]] bool isNetworkFailureKind(BootFailureKind kind);

struct BootFailure final {
  BootStage stage = BootStage::preparing;
  BootFailureTrigger trigger = BootFailureTrigger::error;
  BootFailureKind kind = BootFailureKind::unknown;
  std::chrono::milliseconds stageElapsed{0};
  bool beforeConnect = false;
  bool restartRequired = false;
  std::optional<int> statusCode;
  std::optional<QString> errorType;
  // Which failure this is within the launch; tells a replaced failure from the one shown.
  quint64 serial = 0;

  bool operator==(const BootFailure&) const = default;
};

struct BootView final {
  BootStage stage = BootStage::preparing;
  int attempt = 1;
  std::optional<BootFailure> failure;
  bool finished = false;
  bool retrying = false;
  bool canContinueOffline = false;
  std::optional<QDateTime> autoRetryAt;

  bool operator==(const BootView&) const = default;

  struct Changes {
    std::optional<BootStage> stage;
    std::optional<int> attempt;
    std::optional<BootFailure> failure;
    std::optional<bool> finished;
    std::optional<bool> retrying;
    std::optional<bool> canContinueOffline;
    std::optional<QDateTime> autoRetryAt;
    // Removes the failure and the auto-retry time.
    bool clearFailure = false;
    // Removes the auto-retry time only.
    bool clearAutoRetry = false;
  };
  [[nodiscard]] BootView copyWith(const Changes& changes) const;
};

// One event for the crash-report service.
struct BootTelemetryEvent final {
  QString title;
  QStringList fingerprint;
  QMap<QString, QString> tags;
  QJsonObject context;
};

struct CrashReportScope;
// Fills a crash-report scope from an event: a sampled normal launch clears the scope first
// (no user, no breadcrumbs); then fingerprint, tags and the context "boot".
void configureBootTelemetryScope(CrashReportScope& scope, const BootTelemetryEvent& event);

// Where the record of an unfinished launch is kept between launches.
class BootJournal {
 public:
  virtual ~BootJournal() = default;
  virtual void save(const nlohmann::ordered_json& record) = 0;
  // None when absent, empty, not JSON or not an object.
  [[nodiscard]] virtual std::optional<nlohmann::ordered_json> load() = 0;
  virtual void remove() = 0;
};

// The journal as JSON text under the preference "boot_unfinished_launch_v1" (no instance
// suffix) of the process-wide preference store.
class PrefsBootJournal final : public BootJournal {
 public:
  static inline const QString kKey = QStringLiteral("boot_unfinished_launch_v1");
  void save(const nlohmann::ordered_json& record) override;
  [[nodiscard]] std::optional<nlohmann::ordered_json> load() override;
  void remove() override;
};

// The last boot-request outcome, as the classification reads it.
struct BootLastOutcome final {
  std::optional<BootFailureKind> kind;
  std::optional<int> statusCode;
  std::optional<QString> errorType;
};

// One run of the critical work: started at once, settled when it ends either way.
class BootAttempt final {
 public:
  [[nodiscard]] bool isSettled() const { return settled_; }
  [[nodiscard]] std::exception_ptr error() const { return error_; }
  // Completes when the work succeeded; rethrows its error otherwise.
  [[nodiscard]] QCoro::Task<> result();

 private:
  friend class BootStages;
  bool settled_ = false;
  std::exception_ptr error_;
  std::vector<std::function<void()>> onSettled_;
  reactive::Completer<bool> done_;
};

using BootWork = std::function<QCoro::Task<>()>;

// Follows one launch from the entry point to the first usable screen: stages with time-outs,
// classified failures, automatic and user retries, the offline way out, and the observable
// view the splash screen draws. It runs nothing itself: the central data controller runs
// its critical work through runCritical and reports outcomes. UI thread only.
class BootStages final {
 public:
  using Reporter = std::function<void(const BootTelemetryEvent&)>;
  using StageTimeouts = std::map<BootStage, std::chrono::milliseconds>;
  using RoleProvider = std::function<std::optional<int>()>;
  using Sampler = std::function<bool()>;
  using BootRequestPredicate =
      std::function<bool(BootStage, const QString& function, const QString& url)>;
  using TextProvider = std::function<QString()>;
  using TagsProvider = std::function<QMap<QString, QString>()>;

  struct Options {
    std::shared_ptr<BootClock> clock;       // none: SystemBootClock
    Reporter reporter;                      // none: the crash-report reporter
    std::shared_ptr<BootJournal> journal;   // none: PrefsBootJournal
    std::optional<StageTimeouts> timeouts;  // none: the standard table
    Sampler sampler;                        // none: true with probability 0.05
    BootRequestPredicate isBootRequest;     // none: isBootStageRequest
  };

  static constexpr double kSampleRate = 0.05;
  static constexpr int kMaxAutoRetries = 5;
  static constexpr std::chrono::milliseconds kDefaultLocalBudget{10000};

  explicit BootStages(Options options = {});
  ~BootStages();
  BootStages(const BootStages&) = delete;
  BootStages& operator=(const BootStages&) = delete;

  // The machine of this launch.
  [[nodiscard]] static BootStages& instance();
  [[nodiscard]] static const StageTimeouts& standardTimeouts();

  // Providers that the entry point installs and the role provider of the data controller.
  void setServerAddressProvider(TextProvider provider) { serverAddress_ = std::move(provider); }
  void setServerGroupProvider(TextProvider provider) { serverGroup_ = std::move(provider); }
  void setNetworkTagsProvider(TagsProvider provider) { networkTags_ = std::move(provider); }
  void setRoleProvider(RoleProvider provider) { roleProvider_ = std::move(provider); }

  [[nodiscard]] const reactive::Observable<BootView>& view() const { return view_; }
  [[nodiscard]] const BootView& current() const { return view_.value(); }
  // The record of the previous launch when it did not finish; none otherwise.
  [[nodiscard]] const std::optional<nlohmann::ordered_json>& previousRecord() const {
    return previousRecord_;
  }
  [[nodiscard]] bool isFinished() const { return current().finished; }
  [[nodiscard]] const QString& launchId() const { return launchId_; }
  [[nodiscard]] std::shared_ptr<BootAttempt> pendingAttempt() const { return pendingAttempt_; }
  [[nodiscard]] BootClock& clock() const { return *clock_; }

  void begin(const QString& platform, const QString& version);
  // Follows the application's visibility for the journal's "leftApp" (once; not after finish).
  void watchLifecycle();
  void enter(BootStage stage);
  // Runs the critical work until it succeeds or the user continues offline.
  [[nodiscard]] QCoro::Task<BootRunOutcome> runCritical(BootWork attempt, BootWork retry);
  void noteOutcome(const std::optional<QString>& error, const std::optional<QString>& errorType,
                   const std::optional<QString>& function, std::optional<int> statusCode,
                   const std::optional<QString>& url);
  void noteConnectStarted();
  void noteConnectAttempt(int attempt, const QString& function, const QString& host);
  void networkAvailable();
  void setCanContinueOffline(bool value);
  void retry();
  void continueOffline();
  void finish(const QString& reason);
  // An error of the start-up itself, outside any critical run (the entry point failed):
  // shown as a failure that retrying cannot mend.
  void recordStartupError(std::exception_ptr error);
  [[nodiscard]] QString diagnosticsReport() const;

  // Runs a local start-up step under a time budget; when the budget runs out first, the step
  // time-out is reported once per step name and `onTimeout` gives the result.
  template <typename T>
  [[nodiscard]] QCoro::Task<T> guardLocal(QString step, std::function<QCoro::Task<T>()> action,
                                          std::function<T()> onTimeout,
                                          std::chrono::milliseconds budget = kDefaultLocalBudget);

  // Marks the application as hidden (or back) while the boot runs; persists on change.
  void setLeftApp(bool left);

 private:
  enum class Action { retry, continueOffline };
  struct Waiter;

  void publish(const BootView::Changes& changes);
  void onStageTimeout(BootStage stage);
  void recordFailure(BootFailure failure);
  void scheduleAutoRetry();
  void cancelAutoRetry();
  bool acceptAction(Action action);
  void newTry(BootStage stage);
  void forgetLastOutcome();
  [[nodiscard]] std::chrono::milliseconds stageElapsed() const;
  [[nodiscard]] std::chrono::milliseconds totalElapsed() const;
  [[nodiscard]] nlohmann::ordered_json journalRecord() const;
  void persist();
  void reportOnce(const QString& key, const BootTelemetryEvent& event);
  void reportStepTimeout(const QString& step, std::chrono::milliseconds budget);
  [[nodiscard]] QJsonObject safeContext(const std::optional<BootFailure>& failure) const;
  [[nodiscard]] QMap<QString, QString> networkTags() const;
  void reportFinish(const QString& reason);
  void readPreviousRecord();
  std::shared_ptr<BootAttempt> startAttempt(const BootWork& work);

  std::shared_ptr<BootClock> clock_;
  Reporter reporter_;
  std::shared_ptr<BootJournal> journal_;
  StageTimeouts timeouts_;
  Sampler sampler_;
  BootRequestPredicate isBootRequest_;
  TextProvider serverAddress_;
  TextProvider serverGroup_;
  TagsProvider networkTags_;
  RoleProvider roleProvider_;

  QString launchId_;
  QString version_;
  QString platform_;
  std::optional<QDateTime> startedAt_;

  reactive::Observable<BootView> view_;

  std::optional<QDateTime> stageEnteredAt_;
  std::optional<QDateTime> lastStageChangeAt_;
  std::map<BootStage, std::chrono::milliseconds> stageTotals_;

  bool criticalStarted_ = false;
  bool connectStarted_ = false;
  int networkGeneration_ = 0;
  int consecutiveLocalFailures_ = 0;
  int autoRetries_ = 0;
  std::shared_ptr<Waiter> waiter_;
  std::shared_ptr<BootAttempt> pendingAttempt_;
  quint64 failureSerial_ = 0;

  BootLastOutcome lastOutcome_;

  int connectAttempt_ = 0;
  QString connectFunction_;
  QString connectHost_;

  std::unique_ptr<BootTimer> stageTimer_;
  std::unique_ptr<BootTimer> autoRetryTimer_;

  bool hadFailure_ = false;
  bool leftApp_ = false;
  std::unique_ptr<QObject> lifecycleListener_;

  QSet<QString> reportedKeys_;
  std::optional<nlohmann::ordered_json> previousRecord_;
  bool previousRecordRead_ = false;

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The classification of one HTTP outcome: its message, status and transport kind name.
[[nodiscard]] BootFailureKind classifyOutcome(const std::optional<QString>& message,
                                              std::optional<int> statusCode,
                                              const std::optional<QString>& errorType);
// The classification of a failure of the critical work.
[[nodiscard]] BootFailureKind classifyError(const std::exception_ptr& error,
                                            std::optional<BootFailureKind> lastOutcome);
// Whether a request belongs to the boot: the sign-in calls, and the user's record while the
// start-up data loads.
[[nodiscard]] bool isBootStageRequest(BootStage stage, const QString& function, const QString& url);
// Scheme, host and port of an address, nothing else; "(unknown)" without a host.
[[nodiscard]] QString safeServerAddress(const QString& address);

template <typename T>
QCoro::Task<T> BootStages::guardLocal(QString step, std::function<QCoro::Task<T>()> action,
                                      std::function<T()> onTimeout,
                                      std::chrono::milliseconds budget) {
  struct Race {
    std::optional<T> value;
    std::exception_ptr error;
    bool timedOut = false;
    reactive::Completer<bool> settled;
  };
  auto race = std::make_shared<Race>();
  std::unique_ptr<BootTimer> timer = clock_->schedule(budget, [race] {
    if (!race->settled.isCompleted()) {
      race->timedOut = true;
      race->settled.complete(true);
    }
  });
  auto run = [](std::shared_ptr<Race> shared,
                std::function<QCoro::Task<T>()> work) -> QCoro::Task<> {
    try {
      T value = co_await work();
      if (!shared->settled.isCompleted()) {
        shared->value = std::move(value);
        shared->settled.complete(true);
      }
    } catch (...) {
      if (!shared->settled.isCompleted()) {
        shared->error = std::current_exception();
        shared->settled.complete(true);
      }
    }
  };
  QCoro::Task<> running = run(race, std::move(action));
  co_await race->settled;
  timer->cancel();
  if (race->timedOut) {
    reportStepTimeout(step, budget);
    // The step's later result is dropped; its coroutine finishes on its own.
    runtime::fireAndForget(std::move(running));
    co_return onTimeout();
  }
  if (race->error) {
    std::rethrow_exception(race->error);
  }
  co_return std::move(*race->value);
}

}  // namespace observability
