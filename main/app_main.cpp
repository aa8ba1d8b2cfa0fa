#include "main/app_main.h"

#include "analytics/analytics.h"
#include "app_pages/app_pages.h"
#include "data_framework/records/zym_field_usage.h"
#include "data_framework/requests/zym_local_db_access.h"
#include "data_framework/requests/zym_request_persistence.h"
#include "data_framework/transport/zym_server_params.h"
#include "login/available_login_methods.h"
#include "main/local_boot_smoke.h"
#include "main/zelvaro_app.h"
#include "model/data_controller/data_controller.h"
#include "navigation/open_link.h"
#include "observability/boot_stages.h"
#include "observability/boot_telemetry.h"
#include "observability/crash_report_client.h"
#include "observability/crash_reports.h"
#include "observability/field_usage_telemetry.h"
#include "observability/ui_freeze_telemetry.h"
#include "pages/match/match_haptics.h"
#include "platform/deeplink/link_channel.h"
#include "platform/deeplink/start_link.h"
#include "platform/engine/app_context.h"
#include "platform/http/http_overrides.h"
#include "platform/reactive/controller_registry.h"
#include "platform/runtime/app_version.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"
#include "service/app_update/update_controller.h"
#include "service/instance_config.h"
#include "service/network_context.h"
#include "service/server_failover.h"
#include "service/startup_prerequisite.h"
#include "services/deep_link_startup_service.h"
#include "services/link_language.h"
#include "splash/splash_binding.h"
#include "splash/splash_page.h"
#include "sync/outbox/undelivered_outbox.h"

#include <QApplication>
#include <QPointer>
#include <QSysInfo>

#include <cstdio>

namespace zelvaro_main {
namespace {

QString platformName() {
#ifdef Q_OS_WIN
  return QStringLiteral("windows");
#else
  return QSysInfo::kernelType();
#endif
}

constexpr std::chrono::milliseconds kServerSelectionBudget{12000};

void installBootProviders(observability::BootStages& stages) {
  stages.setNetworkTagsProvider([] { return service::NetworkContext::instance().tags(); });
  stages.setServerAddressProvider(
      [] { return model::DataController::availableServers()->currentServer(); });
  stages.setServerGroupProvider([] {
    const auto& servers = model::DataController::availableServers();
    return servers->groupNameByAddress(servers->currentServer());
  });
}

QCoro::Task<bool> selectServer() {
  auto selecting = service::ServerFailover::selectAvailable();
  co_await std::move(selecting);
  co_return true;
}

// The splash route's binding makes the central data controller before anything else.
void registerDataController() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  auto& list = splash::SplashBinding::registrations();
  list.insert(list.begin(), splash::SplashBinding::permanent<model::DataController>(
                                [](reactive::ControllerRegistry&) {
                                  return std::make_unique<model::DataController>();
                                }));
}

// A local start-up step under the boot stage machine's budget; a hanging store or platform
// service delays the start by at most the budget. Its own errors pass on.
QCoro::Task<> guarded(const QString& name, std::function<QCoro::Task<>()> action) {
  std::function<QCoro::Task<bool>()> step = [action = std::move(action)]() -> QCoro::Task<bool> {
    co_await action();
    co_return true;
  };
  std::function<bool()> none = [] { return false; };
  co_await observability::BootStages::instance().guardLocal<bool>(name, std::move(step),
                                                                  std::move(none));
}

void installFieldUsageHooks() {
  zym::ZymFieldUsage::onEmptyFieldAccess() = [](const QString& typeName, const QString& fieldName,
                                                const zym::ZymDataItem*) {
    observability::FieldUsageTelemetry::_onEmptyFieldAccess(typeName, fieldName);
  };
  zym::ZymFieldUsage::onAsyncReferentDuringBuild() =
      [](const QString& typeName, const QString& fieldName, const QString& framePhase) {
        observability::FieldUsageTelemetry::_onAsyncReferentDuringBuild(typeName, fieldName,
                                                                        framePhase);
      };
}

// A link from a later start: once the start-up has loaded, the central controller opens it
// at once; before that it goes through the route guard, which keeps it for the first screen.
void openIncomingLink(const QUrl& link) {
  runtime::debugPrint(QStringLiteral("[main] link from a later start: ") + link.toString());
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) {
      window->raise();
      window->activateWindow();
    }
  }
  auto* controller = reactive::ControllerRegistry::instance().find<model::DataController>();
  if (controller != nullptr && controller->startupLoaded()) {
    runtime::fireAndForget(controller->_handleWarmStartDeepLink(link));
    return;
  }
  navigation::openLinkInRunningApp(link);
}

void runRoot(engine::AppContext* context) {
  auto* root = new ZelvaroApp(/*localBootSmoke=*/false);
  root->initialize();
  auto firstFrame = std::make_shared<QMetaObject::Connection>();
  *firstFrame =
      QObject::connect(context, &engine::AppContext::frameRendered, context, [firstFrame] {
        QObject::disconnect(*firstFrame);
        observability::BootTelemetry::step(QStringLiteral("first frame"));
      });
  context->runApp(root);
}

[[nodiscard]] QCoro::Task<> runNormalStart(engine::AppContext* context) {
  using observability::BootTelemetry;
  runtime::debugPrint(QStringLiteral("[main] start native"));
  co_await service::InstanceConfig::ensureResolved();
  // Links handed over by later starts of this instance.
  auto& links = deeplink::LinkChannel::shared();
  links.listen(deeplink::LinkChannel::serverName(service::InstanceConfig::id()));
  QObject::connect(&links, &deeplink::LinkChannel::linkReceived, &links, &openIncomingLink);
  runtime::fireAndForget(pages::match::MatchHaptics::warmUp());
  BootTelemetry::start();
  auto& stages = observability::BootStages::instance();
  installBootProviders(stages);
  stages.begin(platformName(), QString::fromLatin1(runtime::kAppVersionText));
  stages.watchLifecycle();
  runtime::fireAndForget(service::NetworkContext::instance().start());
  // Records' own operations and local reads go through the request layer and the store.
  zym::installRequestPersistence();
  zym::installLocalDbAccess();
  installFieldUsageHooks();
  runtime::fireAndForget(analytics::Analytics::init());
  co_await guarded(QStringLiteral("LinkLanguage.init"), &services::LinkLanguage::init);
  BootTelemetry::step(QStringLiteral("main: link language"));
  // Certificates are verified as the platform does: no client of the application skips it.
  http::HttpOverrides::install(std::make_shared<http::PlatformHttpOverrides>());
  holdFirstFrameUntilSplash(context);
  BootTelemetry::step(QStringLiteral("main: first frame held"));
  // The server selection runs in the background; the data controller waits for it.
  auto& selection = service::ServerFailover::startupSelection();
  selection.start([]() -> QCoro::Task<> {
    std::function<QCoro::Task<bool>()> select = &selectServer;
    std::function<bool()> none = [] { return false; };
    auto guardedSelection = observability::BootStages::instance().guardLocal<bool>(
        QStringLiteral("ServerFailover.selectAvailable"), std::move(select), std::move(none),
        kServerSelectionBudget);
    co_await std::move(guardedSelection);
  });
  BootTelemetry::step(QStringLiteral("main: server selection started"));
  co_await guarded(QStringLiteral("AvailableLoginMethods.loadCached"),
                   &login::AvailableLoginMethods::loadCached);
  BootTelemetry::step(QStringLiteral("main: login methods cached"));
  runtime::fireAndForget(
      service::StartupPrerequisite::afterReady(selection, &login::AvailableLoginMethods::refresh));
  offline_sync::UndeliveredOutbox::ensureRegistered();
  delivery_wake::startDeliveryWake();
  BootTelemetry::step(QStringLiteral("main: outbox registered"));
  co_await guarded(QStringLiteral("DeepLinkStartupService.configureInitialRoute"),
                   &services::DeepLinkStartupService::configureInitialRoute);
  registerDataController();

  const QString initialRoute = services::DeepLinkStartupService::initialRoute();
  app_pages::AppPages::setInitial(initialRoute);
  restoreStartLanguage();
  runtime::debugPrint(QStringLiteral("[main] runApp with initial=%1").arg(initialRoute));
  BootTelemetry::step(QStringLiteral("main: runApp"));
  observability::UiFreezeTelemetry::start();
  service::app_update::UpdateController::registerController(context->messenger());
  BootTelemetry::step(QStringLiteral("main: watchdog and updates"));

  const auto options = observability::crashReportOptionsFromEnvironment(
      QString::fromLatin1(runtime::kAppVersionText));
  try {
    observability::startCrashReportClient(options, [context] { runRoot(context); });
  } catch (...) {
    // No stack of the throw is kept by this toolchain: the error's type stands in for it.
    const auto error = std::current_exception();
    runtime::debugPrint(
        QStringLiteral("[main] the crash-report client failed to start: %1\n%2")
            .arg(runtime::exceptionMessage(error),
                 QStringLiteral("  thrown as ") + runtime::exceptionTypeName(error)));
    if (context->root() == nullptr) runRoot(context);
  }
}

}  // namespace

void holdFirstFrameUntilSplash(engine::AppContext* context) {
  context->deferFirstFrame();
  splash::SplashPage::setStartHook([context = QPointer<engine::AppContext>(context)] {
    if (context) context->allowFirstFrame();
  });
}

bool isBootSmokeValue(const QByteArray& value, bool isSet) { return isSet && value == "1"; }

void showStartupFailure(engine::AppContext* context, const std::exception_ptr& error) {
  const QString what = observability::scrubReportText(
      runtime::exceptionTypeName(error) + QStringLiteral(": ") + runtime::exceptionMessage(error));
  runtime::debugPrint(QStringLiteral("[main] start-up failed: ") + what);
  auto& stages = observability::BootStages::instance();
  try {
    stages.begin(platformName(), QString::fromLatin1(runtime::kAppVersionText));
    stages.recordStartupError(error);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
        context != nullptr) {
      if (context->root() == nullptr) {
        // The window shows on its first frame: the failure card is what it shows.
        context->runApp(new ZelvaroApp(/*localBootSmoke=*/false));
      }
      return;
    }
  } catch (...) {
    // Nothing can show the failure: fall through to the message below.
  }
  // No window can show it: never leave a hidden process running.
  std::fprintf(stderr, "[main] the application could not start: %s\n", qUtf8Printable(what));
  std::fflush(stderr);
  QCoreApplication::exit(kStartupFailureExitCode);
}

[[nodiscard]] QCoro::Task<> appMain(engine::AppContext* context) {
  if (isBootSmokeValue(qgetenv("ZELVARO_BOOT_SMOKE"),
                       qEnvironmentVariableIsSet("ZELVARO_BOOT_SMOKE"))) {
    co_await runWindowsLocalBootSmoke(context);
    co_return;
  }
  // One program per instance: a start with a link hands it to the running one and ends.
  const QStringList arguments = context != nullptr ? context->arguments() : QStringList();
  if (deeplink::handOverStartLink(arguments)) {
    runtime::debugPrint(QStringLiteral("[main] start link handed over to the running instance"));
    QCoreApplication::exit(0);
    co_return;
  }
  deeplink::StartLink::setFromArguments(arguments);
  std::exception_ptr failure;
  try {
    co_await runNormalStart(context);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    showStartupFailure(context, failure);
  }
}

}  // namespace zelvaro_main
