#include "model/data_controller/data_controller.h"

#include "data_framework/db/zym_local_db.h"
#include "data_framework/navigator/zym_navigator.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/requests/zym_data_request.h"
#include "data_framework/transport/zym_request_outcome.h"
#include "data_framework/transport/zym_server_params.h"
#include "l10n/language_code.h"
#include "model/data_controller/client_runtime_settings_refresh.h"
#include "model/data_controller/sign_in_hooks.h"
#include "model/data_controller/startup_hooks.h"
#include "model/data_controller/type_registration.h"
#include "model/id_text.h"
#include "model/startup/data_controller_handoff.h"
#include "model/user_item.h"
#include "observability/boot_stages.h"
#include "observability/boot_telemetry.h"
#include "platform/http/http_failure.h"
#include "platform/routing/navigator.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"
#include "service/app_update/update_controller.h"
#include "service/connect_failure_kind.h"
#include "service/connection_status.h"
#include "service/network_context.h"
#include "service/offline_start.h"
#include "service/server_failover.h"
#include "service/server_host_switcher.h"
#include "service/server_hosts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QTimer>

namespace model {
namespace {

using observability::BootStages;
using observability::BootTelemetry;

constexpr std::chrono::milliseconds kOfflineDecisionBudget{10000};
// The user read repeats a failed attempt at most this often; the boot stage machine retries
// the whole attempt on top (bounded as well).
constexpr int kUserReadAttempts = 3;

std::shared_ptr<service::ServerHostSwitcher>& hostSwitcher() {
  static std::shared_ptr<service::ServerHostSwitcher> switcher;
  return switcher;
}

// The controller the host switcher and the outcome observer reach: the newest one.
DataController*& currentController() {
  static DataController* controller = nullptr;
  return controller;
}

QString fallbackVersion() {
  return QString::fromLatin1(DataController::kBuildVersionText).section(QLatin1Char('+'), 0, 0);
}

QString canonicalLanguageCode(const QLocale& locale) {
  if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) {
    return QStringLiteral("en");
  }
  // Deprecated codes the server does not know by their old names are replaced.
  const QString code = l10n::languageCode(locale);
  return code.isEmpty() ? QStringLiteral("en") : code;
}

QCoro::Task<> noStep() { co_return; }

}  // namespace

// --- BootTrackingProvider ---

QCoro::Task<> BootTrackingProvider::connect(std::shared_ptr<zym::ZymAuthController> controller) {
  BootStages::instance().noteConnectStarted();
  auto connectTask = service::ServerFailover::connectWithRecovery<void>(
      [this, controller]() { return connectOnce(controller); },
      [this]() { return recoverConnect(); });
  co_await std::move(connectTask);
}

QCoro::Task<> BootTrackingProvider::connectOnce(
    std::shared_ptr<zym::ZymAuthController> controller) {
  auto connectTask = ZymDataProvider::connect(std::move(controller));
  co_await std::move(connectTask);
}

QCoro::Task<> BootTrackingProvider::recoverConnect() {
  const QString before = serverUri();
  if (!service::ServerHosts::isMainEntry(before)) {
    co_return;
  }
  auto selectAvailableTask = service::ServerFailover::selectAvailable();
  co_await std::move(selectAvailableTask);
  const QString next = DataController::availableServers()->currentServer();
  if (serverUri() == before && next != before && service::ServerHosts::isMainEntry(next)) {
    auto adoptServerHostTask = adoptServerHost(next);
    co_await std::move(adoptServerHostTask);
  }
}

QCoro::Task<> BootTrackingProvider::adoptServerHost(QString host) {
  auto self = std::static_pointer_cast<zym::ZymDataProvider>(shared_from_this());
  auto adoptServerHostTask = DataController::_adoptServerHost(std::move(host), std::move(self));
  co_await std::move(adoptServerHostTask);
  if (hostSwitcher()) {
    hostSwitcher()->noteSwitched();
  }
}

// --- DataController ---

const std::shared_ptr<zym::ZymServerParams>& DataController::availableServers() {
  // Once per list: the list belongs to the data context (one for the program's run).
  static std::weak_ptr<zym::ZymServerParams> initialised;
  if (initialised.lock() != zym::ZymServerOptions::availableServers()) {
    auto servers = zym::ZymServerOptions::availableServers();
    initialised = servers;
    // The built-in main entry points join the list in their order.
    const auto& builtIn = service::ServerHosts::builtIn();
    if (servers->currentServer().isEmpty() && !builtIn.empty()) {
      servers->setCurrentServer(builtIn.front().url);
    }
    const QString testServer = qEnvironmentVariable("ZELVARO_SERVER_URL").trimmed();
    if (!testServer.isEmpty()) {
      const QString address =
          testServer.endsWith(QLatin1Char('/')) ? testServer.chopped(1) : testServer;
      if (!servers->contains(address)) {
        servers->add(address, QStringLiteral("test"));
      }
      // The server named at start is the one used: stored, so that the saved choice of an
      // earlier run does not win over it.
      runtime::fireAndForget(service::ServerFailover::adopt(address));
    }
  }
  return zym::ZymServerOptions::availableServers();
}

DataController::DataController() : currentUser_(std::make_shared<UserItem>()) {
  currentController() = this;
  (void)availableServers();
  // A usable network again counts and lets a failed start retry at once.
  service::NetworkContext::instance().typeChanges().subscribe(
      this, [this](const QString& type) { _onStartupNetworkChanged(type); });
  BootStages::instance().setRoleProvider([alive = std::weak_ptr<bool>(alive_), this]() {
    std::optional<int> role;
    if (alive.lock()) {
      role = service::offlineStartUserTypeValue(*currentUser_);
    }
    return role;
  });
  installRequestObserver();
  links_ = std::make_unique<DataControllerLinks>(*this);
  links_->installStartupHooks();
  // The server clock recalibrates after a long pause of the application.
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(
        gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
          if (state == Qt::ApplicationActive) {
            noteAppResumed();
          } else if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) {
            noteAppPaused();
          }
        });
  }
  if (!hostSwitcher()) {
    service::ServerHostSwitcher::Actions actions;
    actions.currentAddress = [] { return availableServers()->currentServer(); };
    actions.probe = [](QString base) {
      return service::ServerFailover::probeTimed(std::move(base));
    };
    actions.apply = [](QString address) -> QCoro::Task<> {
      DataController* controller = currentController();
      std::shared_ptr<zym::ZymDataProvider> provider;
      if (controller != nullptr) provider = controller->provider();
      auto adoptServerHostTask = _adoptServerHost(std::move(address), std::move(provider));
      co_await std::move(adoptServerHostTask);
    };
    actions.isSuspended = [] {
      DataController* controller = currentController();
      if (controller == nullptr || !controller->provider() ||
          !BootStages::instance().isFinished()) {
        return true;
      }
      return controller->provider()->serverUri() != availableServers()->currentServer();
    };
    hostSwitcher() = service::ServerHostSwitcher::create(std::move(actions));
  }
  model::DataControllerHandoff::install({[alive = std::weak_ptr<bool>(alive_), this] {
                                           if (alive.lock()) splashAnimationFinished();
                                         },
                                         [] {
                                           const auto& hook =
                                               StartupHooks::installed().opensVideoStreaming;
                                           return hook && hook();
                                         }});
}

DataController::~DataController() {
  *alive_ = false;
  if (currentController() == this) {
    currentController() = nullptr;
    zym::ZymRequestOutcome::observer() = nullptr;
    model::DataControllerHandoff::install({});
  }
}

void DataController::installRequestObserver() {
  zym::ZymRequestOutcome::observer() = [](const zym::ZymRequestOutcome& outcome) {
    service::ConnectionStatus::instance().noteRequestOutcome(outcome);
    if (hostSwitcher()) {
      hostSwitcher()->noteOutcome(outcome);
    }
    std::optional<QString> errorType;
    if (outcome.errorType) {
      errorType = http::httpFailureKindName(*outcome.errorType);
    }
    // The address without its query: no tokens or search texts reach the boot reports.
    BootStages::instance().noteOutcome(outcome.error, errorType, outcome.function,
                                       outcome.statusCode,
                                       zym::ZymRequestOutcome::stripQuery(outcome.url));
  };
}

std::shared_ptr<zym::ZymAuthController> DataController::self() {
  const std::shared_ptr<reactive::Controller> owner = keepAlive();
  // A controller not owned by a shared pointer (a test's) is kept alive by its owner.
  return std::shared_ptr<zym::ZymAuthController>(owner, static_cast<zym::ZymAuthController*>(this));
}

void DataController::onInit() {
  DataControllerGenerated::onInit();
  runtime::fireAndForget(runStartup());
}

void DataController::onClose() {
  *alive_ = false;
  // The hooks that reach into this controller's link handling go with it.
  StartupHooks& hooks = StartupHooks::installed();
  hooks.hasPendingStartIntent = nullptr;
  hooks.opensVideoStreaming = nullptr;
  hooks.checkStartDeepLink = nullptr;
  hooks.restorePendingInviteAccount = nullptr;
  serverTime_.disposeServerTimeCalibration();
  DataControllerGenerated::onClose();
}

void DataController::restartFirstScreen() {
  startRouteTaken_ = false;
  QTimer::singleShot(0, this, [alive = std::weak_ptr<bool>(alive_), this] {
    if (alive.lock()) runtime::fireAndForget(_gotoMainPage());
  });
}

void DataController::selectCurrentUserId(const QString& userId) {
  if (currentUser_ && currentUser_->id() == userId) return;
  auto user = std::make_shared<UserItem>();
  if (!userId.isEmpty()) user->setId(userId);
  currentUser_ = std::move(user);
}

QCoro::Task<> DataController::signOutAndConnect() {
  const std::weak_ptr<bool> alive = alive_;
  auto logoutTask = provider_->logout(self());
  co_await std::move(logoutTask);
  if (!alive.lock()) co_return;
  auto connectTask = provider_->connect(self());
  co_await std::move(connectTask);
}

QCoro::Task<> DataController::connectAgain() {
  auto connectTask = provider_->connect(self());
  co_await std::move(connectTask);
}

QCoro::Task<> DataController::_handleWarmStartDeepLink(QUrl uri) {
  auto handle = links_->handleWarmStartDeepLink(std::move(uri));
  co_await std::move(handle);
}

void DataController::resetAll() {
  liveMatchInProgress_ = false;
  for (const auto& reset : selectionResets_) reset();
}

datetime::DateTime DataController::nowServer() {
  // Before the controller exists the device's own time is the best answer.
  const DataController* controller = currentController();
  return controller != nullptr ? controller->serverTime_.nowServer() : datetime::DateTime::now();
}

QCoro::Task<> DataController::_adoptServerHost(QString host,
                                               std::shared_ptr<zym::ZymDataProvider> provider) {
  auto adoptTask = service::ServerFailover::adopt(std::move(host), std::move(provider));
  co_await std::move(adoptTask);
}

void DataController::_onStartupNetworkChanged(const QString& type) {
  if (type == QStringLiteral("none") || type == QStringLiteral("unknown")) {
    return;
  }
  ++networkChangeCount_;
  BootStages::instance().networkAvailable();
}

QCoro::Task<> DataController::runStartup() {
  const std::weak_ptr<bool> alive = alive_;
  BootTelemetry::step(QStringLiteral("DataController.onInit: begin"));
  BootTelemetry::step(QStringLiteral("server selection: wait"));
  auto afterReadyTask = service::StartupPrerequisite::afterReady(
      service::ServerFailover::startupSelection(), &noStep);
  co_await std::move(afterReadyTask);
  if (!alive.lock()) co_return;
  BootTelemetry::step(QStringLiteral("server selection: ready"));
  // A payment left open outside the application by an earlier run counts as a start intent.
  BootTelemetry::step(QStringLiteral("DataController.restorePendingPhonePePayment"));
  auto restorePaymentTask = links_->payments().restorePendingPhonePePayment();
  co_await std::move(restorePaymentTask);
  if (!alive.lock()) co_return;

  const QString version = fallbackVersion();
  if (!provider_) {
    zym::ZymDataProviderOptions options;
    options.languageCode = canonicalLanguageCode(QLocale());
    provider_ =
        std::make_shared<BootTrackingProvider>(version, availableServers(), std::move(options));
    // The named server functions and the server clock call through the same provider.
    setProvider(provider_);
    serverTime_.setProvider(provider_);
  }

  auto& stages = BootStages::instance();
  auto decideTask = stages.guardLocal<bool>(
      QStringLiteral("offline start: decide"), [this] { return _prepareOfflineStart(); },
      [] { return false; }, kOfflineDecisionBudget);
  const bool offline = co_await std::move(decideTask);
  if (!alive.lock()) co_return;
  if (offline) {
    // With the hand-shake off, connect goes straight to the data load's offline path.
    provider_->setOnlineConnect(false);
  }

  BootTelemetry::step(QStringLiteral("super.onInit (loadServerAddress/connect)"));
  auto runCriticalTask =
      stages.runCritical([this] { return bootAttempt(); }, [this] { return bootAttempt(); });
  observability::BootRunOutcome outcome = co_await std::move(runCriticalTask);
  while (outcome == observability::BootRunOutcome::continueOffline) {
    if (!alive.lock()) co_return;
    // No snapshot can be entered yet: the running attempt is adopted, not started again.
    std::shared_ptr<observability::BootAttempt> kept = stages.pendingAttempt();
    observability::BootWork first;
    if (kept) {
      first = [kept]() { return kept->result(); };
    } else {
      first = [this] { return bootAttempt(); };
    }
    auto runCriticalTask = stages.runCritical(first, [this] { return bootAttempt(); });
    outcome = co_await std::move(runCriticalTask);
  }
  if (!alive.lock()) co_return;
  if (hostSwitcher()) {
    runtime::fireAndForget(hostSwitcher()->leaveUnusable());
  }
}

QCoro::Task<> DataController::bootAttempt() {
  auto awaitStartedProviderInitTask = _awaitStartedProviderInit();
  co_await std::move(awaitStartedProviderInitTask);
  auto registerAndConnectTask = registerAndConnect();
  co_await std::move(registerAndConnectTask);
}

QCoro::Task<> DataController::registerAndConnect() {
  auto provider = std::static_pointer_cast<zym::ZymDataProvider>(provider_);
  runtime::fireAndForget(provider->loadServerAddress());
  registerDataTypes(zym::ZymDataClient::client(), provider);
  // The local store makes one box per registered server name: it opens after the last one.
  auto openStoreTask = zym::ZymLocalDb::instance().init();
  co_await std::move(openStoreTask);
  auto connectTask = provider_->connect(self());
  co_await std::move(connectTask);
}

QCoro::Task<> DataController::_initializeProviderOnce() {
  if (!providerInit_) {
    reactive::Completer<std::exception_ptr> done;
    providerInit_ = done;
    std::exception_ptr error;
    try {
      auto initializeTask = provider_->initialize();
      co_await std::move(initializeTask);
    } catch (...) {
      error = std::current_exception();
    }
    done.complete(error);
    if (error) std::rethrow_exception(error);
    co_return;
  }
  const reactive::Completer<std::exception_ptr> running = *providerInit_;
  if (const std::exception_ptr error = co_await running) {
    std::rethrow_exception(error);
  }
}

QCoro::Task<> DataController::_awaitStartedProviderInit() {
  if (!providerInit_) co_return;
  const reactive::Completer<std::exception_ptr> running = *providerInit_;
  if (const std::exception_ptr error = co_await running) {
    runtime::debugPrint(QStringLiteral("[boot] provider.initialize не удался, connect повторит: ") +
                        runtime::exceptionMessage(error));
    providerInit_.reset();
  }
}

QCoro::Task<> DataController::onRetry(std::exception_ptr failure) {
  // Every failure is a connection problem; the boot panel shows what the start needs.
  service::ConnectionStatus::instance().noteFailure(failure, QStringLiteral("onRetry"));
  co_return;
}

QCoro::Task<> DataController::showErrorByString(QString text) {
  runtime::debugPrint(QStringLiteral("[DataController] ") + text);
  co_return;
}

QString DataController::roleStartRoute() const {
  const auto& gate = StartupHooks::installed().dashboardEnabledFor;
  return gate && gate(*currentUser_) ? QStringLiteral("/dashboard") : QStringLiteral("/match_list");
}

bool DataController::hasPendingStartIntent() {
  const auto& hook = StartupHooks::installed().hasPendingStartIntent;
  return hook && hook();
}

// --- offline start ---

QCoro::Task<bool> DataController::_prepareOfflineStart() {
  try {
    auto loadTask = service::OfflineStartRecord::load();
    const auto record = co_await std::move(loadTask);
    if (!record) co_return false;
    auto initializeProviderOnceTask = _initializeProviderOnce();
    co_await std::move(initializeProviderOnceTask);
    const auto& snapshot = StartupHooks::installed().hasFreshDashboardSnapshot;
    const service::SnapshotTest test = [snapshot](QString userId) -> QCoro::Task<bool> {
      if (!snapshot) co_return false;
      auto snapshotTask = snapshot(std::move(userId));
      co_return co_await std::move(snapshotTask);
    };
    const auto now = std::chrono::milliseconds(QDateTime::currentMSecsSinceEpoch());
    auto decideOfflineStartTask = service::decideOfflineStart(test, hasPendingStartIntent(), now,
                                                              *record, provider_->token());
    const service::OfflineStartVerdict verdict = co_await std::move(decideOfflineStartTask);
    BootTelemetry::step(QStringLiteral("offline start: ") +
                        service::offlineStartVerdictName(verdict));
    if (verdict == service::OfflineStartVerdict::go) {
      service::OfflineStart::instance().begin(*record);
      co_return true;
    }
    co_return false;
  } catch (...) {
    runtime::debugPrint(
        QStringLiteral("[offline-start] решение не принято, старт прежним путём: ") +
        runtime::exceptionMessage(std::current_exception()));
    co_return false;
  }
}

QCoro::Task<bool> DataController::_enterOfflineStart() {
  // The offline dashboard is not part of this build: nothing can be shown from a snapshot,
  // so the start goes on online (the decision never says go without a dashboard cache).
  co_return false;
}

QCoro::Task<> DataController::_rememberOfflineStart(std::shared_ptr<UserItem> user) {
  try {
    const bool signedIn = provider_ && !provider_->isAnonymous();
    if (signedIn &&
        service::offlineStartEligibleUser(user, StartupHooks::installed().dashboardEnabledFor)) {
      const auto now = std::chrono::milliseconds(QDateTime::currentMSecsSinceEpoch());
      const auto record = service::OfflineStartRecord::fromUser(*user, now, provider_->token());
      auto saveTask = record.save();
      co_await std::move(saveTask);
    } else {
      auto forgetTask = service::OfflineStartRecord::forget();
      co_await std::move(forgetTask);
    }
  } catch (...) {
    runtime::debugPrint(QStringLiteral("[offline-start] запись не обновлена: ") +
                        runtime::exceptionMessage(std::current_exception()));
  }
}

// --- provider data load ---

QCoro::Task<> DataController::loadProviderData() {
  if (provider_ && !provider_->onlineConnect()) {
    provider_->setOnlineConnect(true);
    auto enterOfflineStartTask = _enterOfflineStart();
    if (co_await std::move(enterOfflineStartTask)) {
      co_return;
    }
    service::OfflineStart::instance().markOnline();
    auto connectTask = provider_->connect(self());
    co_await std::move(connectTask);
    co_return;
  }
  auto loadOnlineTask = loadOnline();
  co_await std::move(loadOnlineTask);
}

QCoro::Task<> DataController::loadOnline() {
  const std::weak_ptr<bool> alive = alive_;
  zym::ZymNavigator::instance().setDefaultLastPageAction([alive, this] {
    if (alive.lock()) runtime::fireAndForget(_goStart(roleStartRoute(), false));
  });
  BootTelemetry::step(QStringLiteral("loadProviderData: begin"));
  BootStages::instance().enter(observability::BootStage::loadingData);

  BootTelemetry::step(QStringLiteral("userC.requestItems #1"));
  zym::ZymDataRequest users = zym::ZymDataRequest::of<UserItem>();
  zym::ZymDataRequestParams params;
  params.setCount(1);
  zym::ZymRequestItemsOptions options;
  options.autoRepeatCount = kUserReadAttempts;
  auto requestItemsTask = users.requestItems(params, options);
  const zym::ZymRecordList read = co_await std::move(requestItemsTask);
  if (!alive.lock()) co_return;
  std::shared_ptr<UserItem> user;
  if (!read.empty()) user = std::dynamic_pointer_cast<UserItem>(read.front());
  currentUser_ = user ? user : std::make_shared<UserItem>();
  // --- sign-in: a re-login after an expired session keeps or sets aside the queued data ---
  if (const auto onUserReady = SignInHooks::installed().onUserReady;
      onUserReady && !provider_->isAnonymous() && holdsId(currentUser_->id())) {
    auto ready = onUserReady(currentUser_->id());
    co_await std::move(ready);
    if (!alive.lock()) co_return;
  }

  service::ConnectionStatus::instance().noteSuccess(QStringLiteral("loadProviderData"));
  runtime::fireAndForget(_rememberOfflineStart(currentUser_));

  BootTelemetry::step(QStringLiteral("provider.setLocale"));
  auto setLocaleTask = provider_->setLocale(provider_->languageCode());
  co_await std::move(setLocaleTask);
  if (!alive.lock()) co_return;
  zym::ZymDataClient::client().initializeEnums();

  warmStartReady_ = false;
  startRouteTaken_ = true;
  providerDataLoaded_ = false;

  warmStartReady_ = true;
  startRouteTaken_ = false;
  providerDataLoaded_ = true;
  BootTelemetry::done(QStringLiteral("init finished"));
  // In the background: the first screen waits for neither.
  serverTime_.startServerTimeCalibration();
  runtime::fireAndForget(refreshClientRuntimeSettings(*this));
  offlineScreenWasShown_ = service::OfflineStart::instance().markOnline();
  service::ConnectionStatus::instance().noteSuccess(QStringLiteral("sessionConfirmed"));
  runtime::fireAndForget(_gotoMainPage());
}

void DataController::splashAnimationFinished() {
  splashFinished_ = true;
  runtime::fireAndForget(_gotoMainPage());
}

QCoro::Task<> DataController::_gotoMainPage() {
  if (!splashFinished_ || !providerDataLoaded_ || !warmStartReady_ || startRouteTaken_) {
    co_return;
  }
  const std::weak_ptr<bool> alive = alive_;
  const bool wasOffline = std::exchange(offlineScreenWasShown_, false);
  startRouteTaken_ = true;

  FirstScreenFacts facts;
  const UserItem& user = *currentUser_;
  facts.userEmpty = !holdsId(user.id());
  facts.anonymous = !provider_ || provider_->isAnonymous();
  facts.eulaSignatures = eulaSignatures_;
  facts.languageIdEmpty = user.languageId().isEmpty();
  facts.userType = service::offlineStartUserTypeValue(user);
  facts.emailEmpty = user.email().isEmpty();
  facts.hasCurrentTeam = holdsId(user.currentTeamId());
  facts.skipWelcome = user.skipWelcome();
  facts.pendingLoginAction = static_cast<bool>(pendingLoginAction_);
  facts.roleStartRoute = roleStartRoute();

  const StartupHooks& hooks = StartupHooks::installed();
  FirstScreenProbes probes;
  probes.checkStartDeepLink = hooks.checkStartDeepLink;
  probes.restorePendingInviteAccount = hooks.restorePendingInviteAccount;
  probes.hasPendingStartIntent = hooks.hasPendingStartIntent;
  if (hooks.tryResumeLiveMatch) {
    const QString userId = user.id();
    probes.tryResumeLiveMatch = [resume = hooks.tryResumeLiveMatch,
                                 userId](bool skip) -> QCoro::Task<bool> {
      if (skip) co_return false;
      auto resumeTask = resume(userId);
      co_return co_await std::move(resumeTask);
    };
  }
  if (hooks.requiredStartActionCount) {
    probes.requiredStartActionCount = [count = hooks.requiredStartActionCount, wasOffline] {
      return count(wasOffline);
    };
  }
  auto decideFirstScreenTask = decideFirstScreen(facts, probes);
  const FirstScreenDecision decision = co_await std::move(decideFirstScreenTask);
  if (!alive.lock()) co_return;
  lastFirstScreen_ = decision;
  runtime::debugPrint(QStringLiteral("[boot] first screen: rule %1 %2")
                          .arg(decision.rule)
                          .arg(decision.route.isEmpty() ? QStringLiteral("(opened by its action)")
                                                        : decision.route));
  // Update checks start with the first screen, not before: the start itself is never held up.
  if (auto* updates = service::app_update::UpdateController::to()) {
    runtime::fireAndForget(updates->ensureStarted());
  }
  switch (decision.action) {
    case FirstScreenAction::openRoute: {
      auto goStartTask = _goStart(decision.route, wasOffline);
      co_await std::move(goStartTask);
    } break;
    case FirstScreenAction::eulaFlow:
      runtime::fireAndForget([](QString route) -> QCoro::Task<> {
        auto pushTask = zym::ZymNavigator::push(route);
        co_await std::move(pushTask);
      }(decision.route));
      break;
    case FirstScreenAction::loginAction:
      if (auto action = std::exchange(pendingLoginAction_, {})) action();
      break;
    case FirstScreenAction::linkOpened:
    case FirstScreenAction::liveMatch:
      break;
  }
  emit firstScreenChosen(decision.route, decision.rule);
}

QCoro::Task<> DataController::_goStart(QString route, bool fromOffline) {
  if (!shouldOpenStartRoute(route, fromOffline, zym::ZymNavigator::instance().currentRoute())) {
    co_return;
  }
  // Opening the route starts it; its completion waits for the route to leave the stack.
  runtime::fireAndForget([](QString location) -> QCoro::Task<> {
    auto goTask = zym::ZymNavigator::go(location);
    co_await std::move(goTask);
  }(route));
}

}  // namespace model
