#include "observability/boot_stages.h"

#include "data_framework/transport/zym_api_exception.h"
#include "observability/crash_reports.h"
#include "platform/http/http_failure.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/bounded_json.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace observability {
namespace {

using std::chrono::milliseconds;

constexpr std::array<BootStage, 5> kStages = {BootStage::preparing, BootStage::permissions,
                                              BootStage::connecting, BootStage::authorizing,
                                              BootStage::loadingData};
constexpr std::array<milliseconds, BootStages::kMaxAutoRetries> kAutoRetryDelays = {
    milliseconds(5000), milliseconds(10000), milliseconds(20000), milliseconds(40000),
    milliseconds(60000)};

// The ten keys of a journal record, in their order.
const QStringList& journalKeys() {
  static const QStringList keys = {QStringLiteral("launchId"),       QStringLiteral("version"),
                                   QStringLiteral("platform"),       QStringLiteral("stage"),
                                   QStringLiteral("attempt"),        QStringLiteral("startedAt"),
                                   QStringLiteral("stageElapsedMs"), QStringLiteral("kind"),
                                   QStringLiteral("trigger"),        QStringLiteral("leftApp")};
  return keys;
}

template <typename Action>
void dropErrors(const char* what, Action&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[BOOT] %1 failed: %2")
                            .arg(QString::fromLatin1(what), QString::fromUtf8(e.what())));
  } catch (...) {
    runtime::debugPrint(QStringLiteral("[BOOT] %1 failed").arg(QString::fromLatin1(what)));
  }
}

QString seconds1(milliseconds duration) {
  return QString::number(static_cast<double>(duration.count()) / 1000.0, 'f', 1);
}

QString randomLaunchId() {
  static const char digits[] = "0123456789abcdef";
  QString id;
  for (int i = 0; i < 8; ++i) {
    id += QLatin1Char(digits[QRandomGenerator::global()->bounded(16)]);
  }
  return id;
}

QString dashed(const QString& title) {
  return QString(title).replace(QLatin1Char(' '), QLatin1Char('-'));
}

QString jsonText(const nlohmann::ordered_json& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end() || !it->is_string()) {
    return {};
  }
  return QString::fromStdString(it->get<std::string>());
}

bool leftAppIn(const nlohmann::ordered_json& record) {
  const auto it = record.find("leftApp");
  return it != record.end() && it->is_boolean() && it->get<bool>();
}

void defaultReporter(const BootTelemetryEvent& event) {
  const CrashReportLevel level = event.title == QStringLiteral("boot normal sampled")
                                     ? CrashReportLevel::info
                                     : CrashReportLevel::warning;
  CrashReportScope scope;
  configureBootTelemetryScope(scope, event);
  CrashReports::captureMessage(event.title, level, std::move(scope));
}

}  // namespace

// --- names ---

QString bootStageName(BootStage stage) {
  switch (stage) {
    case BootStage::preparing:
      return QStringLiteral("preparing");
    case BootStage::permissions:
      return QStringLiteral("permissions");
    case BootStage::connecting:
      return QStringLiteral("connecting");
    case BootStage::authorizing:
      return QStringLiteral("authorizing");
    case BootStage::loadingData:
      return QStringLiteral("loadingData");
  }
  return QStringLiteral("preparing");
}

QString bootFailureTriggerName(BootFailureTrigger trigger) {
  return trigger == BootFailureTrigger::timeout ? QStringLiteral("timeout")
                                                : QStringLiteral("error");
}

QString bootFailureKindName(BootFailureKind kind) {
  switch (kind) {
    case BootFailureKind::dns:
      return QStringLiteral("dns");
    case BootFailureKind::tls:
      return QStringLiteral("tls");
    case BootFailureKind::networkTimeout:
      return QStringLiteral("networkTimeout");
    case BootFailureKind::connection:
      return QStringLiteral("connection");
    case BootFailureKind::http:
      return QStringLiteral("http");
    case BootFailureKind::auth:
      return QStringLiteral("auth");
    case BootFailureKind::local:
      return QStringLiteral("local");
    case BootFailureKind::unknown:
      break;
  }
  return QStringLiteral("unknown");
}

bool isNetworkFailureKind(BootFailureKind kind) {
  return kind == BootFailureKind::dns || kind == BootFailureKind::connection ||
         kind == BootFailureKind::networkTimeout || kind == BootFailureKind::tls;
}

void configureBootTelemetryScope(CrashReportScope& scope, const BootTelemetryEvent& event) {
  if (event.title == QStringLiteral("boot normal sampled")) {
    scope = CrashReportScope{};
    scope.cleared = true;
  }
  scope.fingerprint = event.fingerprint;
  for (auto it = event.tags.cbegin(); it != event.tags.cend(); ++it) {
    scope.tags.insert(it.key(), it.value());
  }
  scope.contexts.insert(QStringLiteral("boot"), event.context);
}

BootView BootView::copyWith(const Changes& changes) const {
  BootView next = *this;
  if (changes.stage) next.stage = *changes.stage;
  if (changes.attempt) next.attempt = *changes.attempt;
  if (changes.failure) next.failure = changes.failure;
  if (changes.finished) next.finished = *changes.finished;
  if (changes.retrying) next.retrying = *changes.retrying;
  if (changes.canContinueOffline) next.canContinueOffline = *changes.canContinueOffline;
  if (changes.autoRetryAt) next.autoRetryAt = changes.autoRetryAt;
  if (changes.clearFailure) {
    next.failure.reset();
    next.autoRetryAt.reset();
  }
  if (changes.clearAutoRetry) next.autoRetryAt.reset();
  return next;
}

// --- classification ---

BootFailureKind classifyOutcome(const std::optional<QString>& message,
                                std::optional<int> statusCode,
                                const std::optional<QString>& errorType) {
  if (statusCode) {
    return *statusCode == 401 || *statusCode == 403 ? BootFailureKind::auth : BootFailureKind::http;
  }
  const QString text = message.value_or(QString()).toLower();
  const QString kind = errorType.value_or(QString());
  // Qt words a failed lookup "Host <name> not found".
  static const QRegularExpression qtHostNotFound(QStringLiteral("\\bhost\\b.*\\bnot found\\b"));
  if (text.contains(QStringLiteral("failed host lookup")) ||
      text.contains(QStringLiteral("no address associated")) ||
      text.contains(QStringLiteral("nodename nor servname")) ||
      text.contains(QStringLiteral("name or service not known")) ||
      text.contains(QStringLiteral("temporary failure in name resolution")) ||
      qtHostNotFound.match(text).hasMatch()) {
    return BootFailureKind::dns;
  }
  if (kind == QStringLiteral("badCertificate") || text.contains(QStringLiteral("handshake")) ||
      text.contains(QStringLiteral("certificate"))) {
    return BootFailureKind::tls;
  }
  if (kind == QStringLiteral("connectionTimeout") || kind == QStringLiteral("sendTimeout") ||
      kind == QStringLiteral("receiveTimeout")) {
    return BootFailureKind::networkTimeout;
  }
  if (kind == QStringLiteral("connectionError") ||
      text.contains(QStringLiteral("socketexception")) ||
      text.contains(QStringLiteral("connection refused")) ||
      text.contains(QStringLiteral("connection reset")) ||
      text.contains(QStringLiteral("connection closed"))) {
    return BootFailureKind::connection;
  }
  return BootFailureKind::unknown;
}

BootFailureKind classifyError(const std::exception_ptr& error,
                              std::optional<BootFailureKind> lastOutcome) {
  const BootFailureKind fallback = lastOutcome.value_or(BootFailureKind::unknown);
  if (!error) {
    return fallback;
  }
  try {
    std::rethrow_exception(error);
  } catch (const zym::ZymApiException& e) {
    const zym::ZymApiError& apiError = e.error();
    const std::optional<int> code = apiError.code;
    if (code && (*code == 401 || *code == 403)) {
      return BootFailureKind::auth;
    }
    // An answer with an error status also carries the transport kind "badResponse", which
    // says nothing more: the status decides first.
    if (code && *code >= 400 && *code <= 599) {
      return BootFailureKind::http;
    }
    if (apiError.errorType) {
      return classifyOutcome(apiError.message, std::nullopt,
                             http::httpFailureKindName(*apiError.errorType));
    }
    return fallback;
  } catch (const http::HttpFailure& e) {
    std::optional<int> status;
    if (e.response()) {
      status = e.response()->statusCode;
    }
    const QString text = e.cause() && !e.cause()->isEmpty() ? *e.cause() : e.message();
    return classifyOutcome(text, status, http::httpFailureKindName(e.kind()));
  } catch (const runtime::StateError&) {
    return BootFailureKind::local;
  } catch (...) {
    // Errors of local platform services, recognised by their type name.
    const QString type = runtime::exceptionTypeName(error);
    for (const char* marker : {"PreferenceError", "LocalDbError", "CodecError", "MissingPlugin",
                               "PlatformException", "CredentialError"}) {
      if (type.contains(QLatin1String(marker))) {
        return BootFailureKind::local;
      }
    }
    return fallback;
  }
}

bool isBootStageRequest(BootStage stage, const QString& function, const QString& url) {
  if (function.isEmpty() && url.isEmpty()) {
    return true;
  }
  if (function == QStringLiteral("CheckToken") || function == QStringLiteral("AnonymousLogin") ||
      function == QStringLiteral("SetLocale")) {
    return true;
  }
  if (stage != BootStage::loadingData) {
    return false;
  }
  return function.contains(QStringLiteral("/Api/UserItem")) ||
         url.contains(QStringLiteral("/Api/UserItem"));
}

QString safeServerAddress(const QString& address) {
  const QString text = address.trimmed();
  const auto hostOf = [](const QUrl& url) { return url.isValid() ? url.host() : QString(); };
  static const QRegularExpression withScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*://"));
  const QUrl url(withScheme.match(text).hasMatch() ? text : QStringLiteral("https://") + text,
                 QUrl::StrictMode);
  const QString host = hostOf(url);
  if (text.isEmpty() || host.isEmpty()) {
    return QStringLiteral("(unknown)");
  }
  QString out = url.scheme().toLower() + QStringLiteral("://") + host;
  if (url.port() != -1) {
    out += QLatin1Char(':') + QString::number(url.port());
  }
  return out;
}

// --- journal ---

void PrefsBootJournal::save(const nlohmann::ordered_json& record) {
  preferences::PreferenceStore::instance()->setString(kKey, QString::fromStdString(record.dump()));
}

std::optional<nlohmann::ordered_json> PrefsBootJournal::load() {
  const std::optional<QString> text = preferences::PreferenceStore::instance()->getString(kKey);
  if (!text || text->trimmed().isEmpty()) {
    return std::nullopt;
  }
  try {
    const QByteArray bytes = text->toUtf8();
    nlohmann::ordered_json value = runtime::parseBoundedJson(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!value.is_object()) {
      return std::nullopt;
    }
    return value;
  } catch (...) {
    return std::nullopt;
  }
}

void PrefsBootJournal::remove() { preferences::PreferenceStore::instance()->remove(kKey); }

// --- attempts ---

QCoro::Task<> BootAttempt::result() {
  if (!settled_) {
    co_await done_;
  }
  if (error_) {
    std::rethrow_exception(error_);
  }
}

namespace {

QCoro::Task<> runAttempt(std::shared_ptr<BootAttempt> attempt, BootWork work,
                         std::function<void(std::exception_ptr)> settle) {
  std::exception_ptr error;
  try {
    co_await work();
  } catch (...) {
    error = std::current_exception();
  }
  settle(error);
}

}  // namespace

std::shared_ptr<BootAttempt> BootStages::startAttempt(const BootWork& work) {
  auto attempt = std::make_shared<BootAttempt>();
  std::weak_ptr<BootAttempt> weak = attempt;
  runtime::fireAndForget(runAttempt(attempt, work, [weak](std::exception_ptr error) {
    const auto settled = weak.lock();
    if (!settled) {
      return;
    }
    settled->settled_ = true;
    settled->error_ = error;
    settled->done_.complete(true);
    for (const auto& callback : std::exchange(settled->onSettled_, {})) {
      callback();
    }
  }));
  return attempt;
}

// --- the machine ---

struct BootStages::Waiter {
  reactive::Completer<bool> wake;
  std::optional<Action> action;
};

BootStages::BootStages(Options options)
    : clock_(options.clock ? std::move(options.clock) : std::make_shared<SystemBootClock>()),
      reporter_(options.reporter ? std::move(options.reporter) : Reporter(defaultReporter)),
      journal_(options.journal ? std::move(options.journal) : std::make_shared<PrefsBootJournal>()),
      timeouts_(options.timeouts ? std::move(*options.timeouts) : standardTimeouts()),
      sampler_(options.sampler ? std::move(options.sampler) : Sampler([] {
        return QRandomGenerator::global()->generateDouble() < kSampleRate;
      })),
      isBootRequest_(options.isBootRequest ? std::move(options.isBootRequest)
                                           : BootRequestPredicate(isBootStageRequest)),
      launchId_(randomLaunchId()) {}

BootStages::~BootStages() { *alive_ = false; }

BootStages& BootStages::instance() {
  static BootStages* machine = new BootStages();  // lives as long as the process
  return *machine;
}

const BootStages::StageTimeouts& BootStages::standardTimeouts() {
  static const StageTimeouts table = {
      {BootStage::preparing, milliseconds(15000)},   {BootStage::permissions, milliseconds(30000)},
      {BootStage::connecting, milliseconds(30000)},  {BootStage::authorizing, milliseconds(30000)},
      {BootStage::loadingData, milliseconds(90000)},
  };
  return table;
}

void BootStages::publish(const BootView::Changes& changes) {
  view_.set(view_.value().copyWith(changes));
}

milliseconds BootStages::stageElapsed() const {
  if (!stageEnteredAt_) {
    return milliseconds(0);
  }
  return milliseconds(stageEnteredAt_->msecsTo(clock_->now()));
}

milliseconds BootStages::totalElapsed() const {
  if (!startedAt_) {
    return milliseconds(0);
  }
  return milliseconds(startedAt_->msecsTo(clock_->now()));
}

void BootStages::begin(const QString& platform, const QString& version) {
  if (startedAt_) {
    return;
  }
  platform_ = platform;
  version_ = version;
  startedAt_ = clock_->now();
  readPreviousRecord();
  enter(BootStage::preparing);
}

void BootStages::readPreviousRecord() {
  if (previousRecordRead_) {
    return;
  }
  previousRecordRead_ = true;
  dropErrors("journal read", [this] { previousRecord_ = journal_->load(); });
}

void BootStages::watchLifecycle() {
  if (lifecycleListener_ || isFinished()) {
    return;
  }
  lifecycleListener_ = std::make_unique<QObject>();
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(
        gui, &QGuiApplication::applicationStateChanged, lifecycleListener_.get(),
        [this](Qt::ApplicationState state) {
          if (state == Qt::ApplicationInactive) {
            return;
          }
          setLeftApp(state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended);
        });
  }
  if (auto* app = QCoreApplication::instance()) {
    // Closing the program while it still starts: the next launch tells it from a crash.
    QObject::connect(app, &QCoreApplication::aboutToQuit, lifecycleListener_.get(),
                     [this] { setLeftApp(true); });
  }
}

void BootStages::setLeftApp(bool left) {
  if (isFinished() || leftApp_ == left) {
    return;
  }
  leftApp_ = left;
  persist();
}

void BootStages::enter(BootStage stage) {
  if (isFinished()) {
    return;
  }
  const QDateTime now = clock_->now();
  if (lastStageChangeAt_) {
    stageTotals_[current().stage] += milliseconds(lastStageChangeAt_->msecsTo(now));
  }
  lastStageChangeAt_ = now;
  stageEnteredAt_ = now;
  stageTimer_.reset();
  if (const auto it = timeouts_.find(stage); it != timeouts_.end()) {
    stageTimer_ = clock_->schedule(it->second, [this, stage] { onStageTimeout(stage); });
  }
  BootView::Changes changes;
  changes.stage = stage;
  if (stage != current().stage && current().failure &&
      current().failure->trigger == BootFailureTrigger::timeout) {
    changes.clearFailure = true;
  }
  publish(changes);
  persist();
}

void BootStages::onStageTimeout(BootStage stage) {
  if (isFinished() || stage != current().stage || !criticalStarted_ || current().failure) {
    return;
  }
  BootFailure failure;
  failure.stage = stage;
  failure.trigger = BootFailureTrigger::timeout;
  failure.kind = lastOutcome_.kind.value_or(BootFailureKind::unknown);
  failure.stageElapsed = stageElapsed();
  failure.statusCode = lastOutcome_.statusCode;
  failure.errorType = lastOutcome_.errorType;
  failure.beforeConnect = criticalStarted_ && !connectStarted_;
  failure.restartRequired = false;
  recordFailure(std::move(failure));
}

void BootStages::recordFailure(BootFailure failure) {
  hadFailure_ = true;
  failure.serial = ++failureSerial_;
  BootView::Changes changes;
  changes.failure = failure;
  publish(changes);
  persist();
  runtime::debugPrint(QStringLiteral("[BOOT][FAIL] %1 %2 %3")
                          .arg(bootStageName(failure.stage),
                               bootFailureTriggerName(failure.trigger),
                               bootFailureKindName(failure.kind)));

  const bool timeout = failure.trigger == BootFailureTrigger::timeout;
  const QString base =
      timeout ? QStringLiteral("boot stage timeout") : QStringLiteral("boot stage error");
  BootTelemetryEvent event;
  event.title = timeout ? base + QStringLiteral(": ") + bootStageName(failure.stage) : base;
  event.fingerprint = {dashed(base), bootStageName(failure.stage),
                       bootFailureKindName(failure.kind)};
  event.tags = {{QStringLiteral("boot.stage"), bootStageName(failure.stage)},
                {QStringLiteral("boot.kind"), bootFailureKindName(failure.kind)},
                {QStringLiteral("boot.trigger"), bootFailureTriggerName(failure.trigger)},
                {QStringLiteral("boot.beforeConnect"),
                 failure.beforeConnect ? QStringLiteral("true") : QStringLiteral("false")}};
  const auto tags = networkTags();
  for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
    event.tags.insert(it.key(), it.value());
  }
  event.context = safeContext(failure);
  reportOnce(base + QLatin1Char('|') + bootStageName(failure.stage) + QLatin1Char('|') +
                 bootFailureKindName(failure.kind),
             event);
}

void BootStages::cancelAutoRetry() {
  autoRetryTimer_.reset();
  if (current().autoRetryAt) {
    BootView::Changes changes;
    changes.clearAutoRetry = true;
    publish(changes);
  }
}

void BootStages::scheduleAutoRetry() {
  cancelAutoRetry();
  if (autoRetries_ >= kMaxAutoRetries || !current().failure) {
    return;
  }
  const milliseconds delay = kAutoRetryDelays[static_cast<std::size_t>(autoRetries_)];
  BootView::Changes changes;
  changes.autoRetryAt = clock_->now().addMSecs(delay.count());
  publish(changes);
  const quint64 serial = current().failure->serial;
  autoRetryTimer_ = clock_->schedule(delay, [this, serial] {
    // The timer is spent; let it go without cancelling anything else.
    std::unique_ptr<BootTimer> spent = std::move(autoRetryTimer_);
    if (isFinished() || !current().failure || current().failure->serial != serial) {
      return;
    }
    ++autoRetries_;
    acceptAction(Action::retry);
  });
}

bool BootStages::acceptAction(Action action) {
  if (!waiter_ || waiter_->action || isFinished() || !current().failure) {
    return false;
  }
  cancelAutoRetry();
  waiter_->action = action;
  waiter_->wake.complete(true);
  return true;
}

void BootStages::retry() {
  if (current().failure && current().failure->restartRequired) {
    return;
  }
  if (acceptAction(Action::retry)) {
    autoRetries_ = 0;
  }
}

void BootStages::continueOffline() {
  if (!current().canContinueOffline) {
    return;
  }
  acceptAction(Action::continueOffline);
}

void BootStages::networkAvailable() {
  if (isFinished()) {
    return;
  }
  ++networkGeneration_;
  const auto& failure = current().failure;
  if (failure &&
      (isNetworkFailureKind(failure->kind) || failure->kind == BootFailureKind::unknown)) {
    acceptAction(Action::retry);
  }
}

void BootStages::setCanContinueOffline(bool value) {
  if (current().canContinueOffline == value) {
    return;
  }
  BootView::Changes changes;
  changes.canContinueOffline = value;
  publish(changes);
}

void BootStages::forgetLastOutcome() { lastOutcome_ = {}; }

void BootStages::newTry(BootStage stage) {
  cancelAutoRetry();
  BootView::Changes changes;
  changes.attempt = current().attempt + 1;
  changes.clearFailure = true;
  changes.retrying = false;
  publish(changes);
  forgetLastOutcome();
  enter(stage);
}

QCoro::Task<BootRunOutcome> BootStages::runCritical(BootWork attemptWork, BootWork retryWork) {
  criticalStarted_ = true;
  if (current().stage == BootStage::preparing || current().stage == BootStage::permissions) {
    connectStarted_ = false;
    enter(BootStage::preparing);
  } else {
    connectStarted_ = true;
  }
  std::shared_ptr<BootAttempt> attempt = startAttempt(attemptWork);
  int generation = networkGeneration_;
  // The machine may be gone when a wait ends (a test's machine, never the process's own).
  const std::shared_ptr<bool> alive = alive_;
  const auto ensureAlive = [&alive] {
    if (!*alive) {
      throw runtime::StateError(QStringLiteral("The boot stage machine is gone"));
    }
  };
  try {
    for (;;) {
      auto waiter = std::make_shared<Waiter>();
      waiter_ = waiter;
      if (!attempt->isSettled()) {
        std::weak_ptr<Waiter> weak = waiter;
        attempt->onSettled_.push_back([weak] {
          if (const auto open = weak.lock()) {
            open->wake.complete(true);
          }
        });
        co_await waiter->wake;
        ensureAlive();
      }
      if (waiter->action) {
        // An action while the attempt still ran: only possible while a time-out is shown.
        waiter_.reset();
        if (*waiter->action == Action::continueOffline) {
          pendingAttempt_ = attempt;
          co_return BootRunOutcome::continueOffline;
        }
        newTry(current().stage);
        continue;
      }
      const std::exception_ptr error = attempt->error();
      if (!error) {
        waiter_.reset();
        co_return BootRunOutcome::done;
      }
      if (isFinished()) {
        waiter_.reset();
        std::rethrow_exception(error);
      }
      stageTimer_.reset();
      const bool beforeConnect = !connectStarted_;
      const BootFailureKind kind =
          classifyError(error, beforeConnect ? std::nullopt : lastOutcome_.kind);
      if (networkGeneration_ != generation && isNetworkFailureKind(kind)) {
        // The network changed under this attempt: its failure says nothing; try again at once.
        generation = networkGeneration_;
        connectStarted_ = false;
        newTry(BootStage::preparing);
        attempt = startAttempt(retryWork);
        continue;
      }
      consecutiveLocalFailures_ =
          beforeConnect && kind == BootFailureKind::local ? consecutiveLocalFailures_ + 1 : 0;
      BootFailure failure;
      failure.stage = current().stage;
      failure.trigger = BootFailureTrigger::error;
      failure.kind = kind;
      failure.stageElapsed = stageElapsed();
      failure.beforeConnect = beforeConnect;
      failure.restartRequired = consecutiveLocalFailures_ >= 2;
      failure.statusCode = beforeConnect ? std::nullopt : lastOutcome_.statusCode;
      failure.errorType = runtime::exceptionTypeName(error);
      const bool restartRequired = failure.restartRequired;
      recordFailure(std::move(failure));
      if (!restartRequired) {
        scheduleAutoRetry();
      }
      auto actionWaiter = std::make_shared<Waiter>();
      waiter_ = actionWaiter;
      co_await actionWaiter->wake;
      ensureAlive();
      waiter_.reset();
      if (*actionWaiter->action == Action::continueOffline) {
        pendingAttempt_ = attempt;
        co_return BootRunOutcome::continueOffline;
      }
      connectStarted_ = false;
      generation = networkGeneration_;
      newTry(BootStage::preparing);
      attempt = startAttempt(retryWork);
    }
  } catch (...) {
    if (*alive) {
      waiter_.reset();
    }
    throw;
  }
}

void BootStages::noteOutcome(const std::optional<QString>& error,
                             const std::optional<QString>& errorType,
                             const std::optional<QString>& function, std::optional<int> statusCode,
                             const std::optional<QString>& url) {
  if (isFinished()) {
    return;
  }
  const bool bootRequest =
      isBootRequest_(current().stage, function.value_or(QString()), url.value_or(QString()));
  const bool serverFailure = !statusCode || *statusCode >= 500;
  const bool refused = statusCode && (*statusCode == 401 || *statusCode == 403);
  if (!serverFailure && !refused) {
    if (bootRequest) {
      forgetLastOutcome();
      if (current().retrying) {
        BootView::Changes changes;
        changes.retrying = false;
        publish(changes);
      }
      if (criticalStarted_ && current().stage == BootStage::loadingData && !current().failure) {
        stageTimer_.reset();
        stageTimer_ = clock_->schedule(timeouts_.at(BootStage::loadingData),
                                       [this] { onStageTimeout(BootStage::loadingData); });
      }
    }
    if (criticalStarted_ && current().stage == BootStage::connecting) {
      enter(BootStage::authorizing);
    }
    return;
  }
  if (!bootRequest) {
    return;
  }
  lastOutcome_ = {classifyOutcome(error, statusCode, errorType), statusCode, errorType};
  if (serverFailure && criticalStarted_ && !current().retrying) {
    BootView::Changes changes;
    changes.retrying = true;
    publish(changes);
  }
}

void BootStages::noteConnectStarted() {
  if (isFinished()) {
    return;
  }
  connectStarted_ = true;
  if (criticalStarted_ && current().stage == BootStage::preparing) {
    enter(BootStage::connecting);
  }
}

void BootStages::noteConnectAttempt(int attempt, const QString& function, const QString& host) {
  if (isFinished()) {
    return;
  }
  connectAttempt_ = attempt;
  connectFunction_ = function;
  connectHost_ = host;
}

void BootStages::recordStartupError(std::exception_ptr error) {
  if (isFinished()) {
    return;
  }
  BootFailure failure;
  failure.stage = current().stage;
  failure.trigger = BootFailureTrigger::error;
  failure.kind = classifyError(error, std::nullopt);
  failure.stageElapsed = stageElapsed();
  failure.beforeConnect = !connectStarted_;
  failure.restartRequired = true;
  failure.errorType = runtime::exceptionTypeName(error);
  cancelAutoRetry();
  stageTimer_.reset();
  recordFailure(std::move(failure));
}

void BootStages::finish(const QString& reason) {
  if (isFinished()) {
    return;
  }
  const QDateTime now = clock_->now();
  if (lastStageChangeAt_) {
    stageTotals_[current().stage] += milliseconds(lastStageChangeAt_->msecsTo(now));
    lastStageChangeAt_ = now;
  }
  stageTimer_.reset();
  autoRetryTimer_.reset();
  lifecycleListener_.reset();
  BootView::Changes changes;
  changes.finished = true;
  changes.clearFailure = true;
  changes.retrying = false;
  publish(changes);
  reportFinish(reason);
}

// --- telemetry ---

QMap<QString, QString> BootStages::networkTags() const {
  QMap<QString, QString> tags;
  if (networkTags_) {
    dropErrors("network tags", [&] { tags = networkTags_(); });
  }
  return tags;
}

QJsonObject BootStages::safeContext(const std::optional<BootFailure>& failure) const {
  QJsonObject context;
  QString server;
  QString group;
  if (serverAddress_) {
    dropErrors("server address", [&] { server = serverAddress_(); });
  }
  if (serverGroup_) {
    dropErrors("server group", [&] { group = serverGroup_(); });
  }
  context.insert(QStringLiteral("launchId"), launchId_);
  context.insert(QStringLiteral("version"), version_);
  context.insert(QStringLiteral("platform"), platform_);
  context.insert(QStringLiteral("server"), safeServerAddress(server));
  context.insert(QStringLiteral("serverGroup"), group);
  context.insert(QStringLiteral("stage"), bootStageName(current().stage));
  context.insert(QStringLiteral("attempt"), current().attempt);
  context.insert(
      QStringLiteral("stageElapsedMs"),
      static_cast<qint64>(failure ? failure->stageElapsed.count() : stageElapsed().count()));
  context.insert(QStringLiteral("totalElapsedMs"), static_cast<qint64>(totalElapsed().count()));
  if (failure) {
    context.insert(QStringLiteral("kind"), bootFailureKindName(failure->kind));
    context.insert(QStringLiteral("trigger"), bootFailureTriggerName(failure->trigger));
    if (failure->statusCode) {
      context.insert(QStringLiteral("statusCode"), *failure->statusCode);
    }
    if (failure->errorType) {
      context.insert(QStringLiteral("errorType"), *failure->errorType);
    }
  }
  if (connectAttempt_ > 0) {
    context.insert(QStringLiteral("connectAttempt"), connectAttempt_);
    context.insert(QStringLiteral("connectHost"), safeServerAddress(connectHost_));
    context.insert(QStringLiteral("connectFunction"), connectFunction_);
  }
  const auto tags = networkTags();
  for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
    context.insert(it.key(), it.value());
  }
  return context;
}

void BootStages::reportOnce(const QString& key, const BootTelemetryEvent& event) {
  if (reportedKeys_.contains(key)) {
    return;
  }
  reportedKeys_.insert(key);
  dropErrors("report", [&] { reporter_(event); });
}

void BootStages::reportStepTimeout(const QString& step, milliseconds budget) {
  runtime::debugPrint(
      QStringLiteral("[BOOT] step \"%1\" over its budget of %2 ms").arg(step).arg(budget.count()));
  BootTelemetryEvent event;
  event.title = QStringLiteral("boot step timeout");
  event.fingerprint = {QStringLiteral("boot-step-timeout"), step};
  event.tags = {{QStringLiteral("boot.stage"), bootStageName(current().stage)},
                {QStringLiteral("boot.step"), step}};
  event.context = safeContext(std::nullopt);
  event.context.insert(QStringLiteral("step"), step);
  event.context.insert(QStringLiteral("budgetMs"), static_cast<qint64>(budget.count()));
  reportOnce(QStringLiteral("boot step timeout|") + step, event);
}

void BootStages::reportFinish(const QString& reason) {
  if (!hadFailure_ && roleProvider_) {
    std::optional<int> role;
    dropErrors("role provider", [&] { role = roleProvider_(); });
    bool sampled = false;
    if (role) {
      dropErrors("sampler", [&] { sampled = sampler_(); });
    }
    if (sampled) {
      BootTelemetryEvent event;
      event.title = QStringLiteral("boot normal sampled");
      event.fingerprint = {QStringLiteral("boot-normal-sampled")};
      event.tags = {{QStringLiteral("boot.role"), QString::number(*role)},
                    {QStringLiteral("platform"), platform_},
                    {QStringLiteral("app.version"), version_}};
      QJsonObject perStage;
      for (const BootStage stage : kStages) {
        const auto it = stageTotals_.find(stage);
        perStage.insert(bootStageName(stage),
                        static_cast<qint64>(it == stageTotals_.end() ? 0 : it->second.count()));
      }
      event.context = {
          {QStringLiteral("totalElapsedMs"), static_cast<qint64>(totalElapsed().count())},
          {QStringLiteral("offlineSnapshot"), reason == QStringLiteral("offline snapshot")},
          {QStringLiteral("sampleRate"), kSampleRate},
          {QStringLiteral("stageElapsedMs"), perStage}};
      reportOnce(event.title, event);
    }
  }
  if (hadFailure_) {
    BootTelemetryEvent event;
    event.title = QStringLiteral("boot stage recovered");
    event.fingerprint = {QStringLiteral("boot-stage-recovered")};
    event.tags = {{QStringLiteral("boot.stage"), bootStageName(current().stage)}};
    event.context = safeContext(std::nullopt);
    event.context.insert(QStringLiteral("reason"), reason);
    event.context.insert(QStringLiteral("totalElapsedMs"),
                         static_cast<qint64>(totalElapsed().count()));
    reportOnce(event.title, event);
  }
  if (previousRecord_) {
    const nlohmann::ordered_json& previous = *previousRecord_;
    const bool closed = leftAppIn(previous);
    BootTelemetryEvent event;
    event.title = closed ? QStringLiteral("boot previous closed")
                         : QStringLiteral("boot previous unfinished");
    QString previousStage = jsonText(previous, "stage");
    if (previousStage.isEmpty()) {
      previousStage = QStringLiteral("unknown");
    }
    event.fingerprint = {dashed(event.title), previousStage};
    event.tags = {{QStringLiteral("boot.previousStage"), previousStage},
                  {QStringLiteral("boot.previousEnd"),
                   closed ? QStringLiteral("closed") : QStringLiteral("unfinished")}};
    QJsonObject context;
    for (const QString& key : journalKeys()) {
      const auto it = previous.find(key.toStdString());
      if (it == previous.end()) {
        continue;
      }
      if (it->is_string()) {
        context.insert(key, QString::fromStdString(it->get<std::string>()));
      } else if (it->is_boolean()) {
        context.insert(key, it->get<bool>());
      } else if (it->is_number_integer()) {
        context.insert(key, static_cast<qint64>(it->get<std::int64_t>()));
      } else if (it->is_number()) {
        context.insert(key, it->get<double>());
      } else if (it->is_null()) {
        context.insert(key, QJsonValue::Null);
      }
    }
    context.insert(QStringLiteral("currentLaunchId"), launchId_);
    event.context = context;
    reportOnce(event.title, event);
  }
  dropErrors("journal remove", [this] { journal_->remove(); });
}

nlohmann::ordered_json BootStages::journalRecord() const {
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  record["launchId"] = launchId_.toStdString();
  record["version"] = version_.toStdString();
  record["platform"] = platform_.toStdString();
  record["stage"] = bootStageName(current().stage).toStdString();
  record["attempt"] = current().attempt;
  record["startedAt"] =
      startedAt_
          ? nlohmann::ordered_json(startedAt_->toUTC().toString(Qt::ISODateWithMs).toStdString())
          : nlohmann::ordered_json(nullptr);
  record["stageElapsedMs"] = stageElapsed().count();
  if (current().failure) {
    record["kind"] = bootFailureKindName(current().failure->kind).toStdString();
    record["trigger"] = bootFailureTriggerName(current().failure->trigger).toStdString();
  }
  if (leftApp_) {
    record["leftApp"] = true;
  }
  return record;
}

void BootStages::persist() {
  if (isFinished()) {
    return;
  }
  readPreviousRecord();
  const nlohmann::ordered_json record = journalRecord();
  dropErrors("journal write", [&] { journal_->save(record); });
}

QString BootStages::diagnosticsReport() const {
  QStringList lines;
  QString server;
  QString group;
  if (serverAddress_) {
    dropErrors("server address", [&] { server = serverAddress_(); });
  }
  if (serverGroup_) {
    dropErrors("server group", [&] { group = serverGroup_(); });
  }
  lines << QStringLiteral("Zelvaro — startup diagnostics");
  lines << QStringLiteral("launch: ") + launchId_;
  lines << QStringLiteral("version: ") + version_;
  lines << QStringLiteral("platform: ") + platform_;
  QString serverLine = QStringLiteral("server: ") + safeServerAddress(server);
  if (!group.isEmpty()) {
    serverLine += QStringLiteral(" (") + scrubReportText(group) + QLatin1Char(')');
  }
  lines << serverLine;
  lines << QStringLiteral("stage: ") + bootStageName(current().stage);
  lines << QStringLiteral("attempt: ") + QString::number(current().attempt);
  lines << QStringLiteral("stage elapsed: ") + seconds1(stageElapsed()) + QStringLiteral(" s");
  lines << QStringLiteral("total elapsed: ") + seconds1(totalElapsed()) + QStringLiteral(" s");
  if (connectAttempt_ > 0) {
    lines << QStringLiteral("connect attempt: %1 · %2 → %3")
                 .arg(connectAttempt_)
                 .arg(scrubReportText(connectFunction_), safeServerAddress(connectHost_));
  }
  const auto tags = networkTags();
  if (!tags.isEmpty()) {
    QStringList values;
    for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
      values << scrubReportText(it.value());
    }
    lines << QStringLiteral("network: ") + values.join(QStringLiteral(" / "));
  }
  if (const auto& failure = current().failure) {
    QString line = QStringLiteral("failure: ") + bootFailureTriggerName(failure->trigger) +
                   QStringLiteral(" / ") + bootFailureKindName(failure->kind);
    if (failure->statusCode) {
      line += QStringLiteral(" / HTTP ") + QString::number(*failure->statusCode);
    }
    if (failure->errorType) {
      line += QStringLiteral(" / ") + scrubReportText(*failure->errorType);
    }
    if (failure->beforeConnect) {
      line += QStringLiteral(" / before connect");
    }
    lines << line;
  }
  if (previousRecord_) {
    lines << (leftAppIn(*previousRecord_) ? QStringLiteral("previous launch closed on splash")
                                          : QStringLiteral("previous unfinished launch")) +
                 QStringLiteral(": stage=") + scrubReportText(jsonText(*previousRecord_, "stage")) +
                 QStringLiteral(", version=") +
                 scrubReportText(jsonText(*previousRecord_, "version"));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace observability
