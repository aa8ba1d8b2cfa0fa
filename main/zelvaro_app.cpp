#include "main/zelvaro_app.h"

#include "login/social_login_web_view.h"
#include "main/navigator_link_pages.h"
#include "main/start_page.h"
#include "model/data_controller/data_controller.h"
#include "model/data_controller/link_pages_relay.h"
#include "observability/boot_stages.h"
#include "observability/boot_telemetry.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/navigator.h"
#include "platform/routing/route_table.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"
#include "splash/splash_binding.h"
#include "splash/splash_page.h"

#include <QCoroSignal>
#include <QPointer>
#include <QVBoxLayout>

namespace zelvaro_main {
namespace {

QLocale& currentLocale() {
  static QLocale locale(QLocale::English);
  return locale;
}

void recordWebViewUnavailable(const std::exception_ptr& error, const QString& stage) {
  observability::BootTelemetry::step(
      QStringLiteral("social WebView unavailable; external browser fallback"),
      {{QStringLiteral("errorType"), runtime::exceptionTypeName(error)},
       {QStringLiteral("stage"), stage.isEmpty() ? QStringLiteral("unknown") : stage}});
}

QCoro::Task<> discardResult(QCoro::Task<QVariant> navigation) { co_await std::move(navigation); }

}  // namespace

QStringList firstScreenRoutes() {
  return {QStringLiteral("/companys-list"),
          QStringLiteral("/user_options_edit"),
          QStringLiteral("/main"),
          QStringLiteral("/match_list"),
          QStringLiteral("/dashboard"),
          QStringLiteral("/eula"),
          QStringLiteral("/first_start_hello_page")};
}

[[nodiscard]] QCoro::Task<bool> initializeOptionalSocialWebView() {
  try {
    co_return co_await login::ZymSocialLoginWidget::init(recordWebViewUnavailable);
  } catch (...) {
    recordWebViewUnavailable(std::current_exception(), QStringLiteral("initializer"));
    co_return false;
  }
}

ZelvaroApp::ZelvaroApp(bool localBootSmoke, QWidget* parent)
    : QWidget(parent), localBootSmoke_(localBootSmoke) {
  setWindowTitle(QStringLiteral("ZELVARO"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (localBootSmoke_) {
    layout->addWidget(new StartPage(this));
    return;
  }
  // Links, payments and notifications open their pages on this root's navigator.
  static NavigatorLinkPages linkPages;
  model::LinkPagesRelay::setApplicationPages(&linkPages);
  // The first route is the splash screen with the boot status of this launch.
  routing::RouteTable table;
  table.add({QStringLiteral("/"),
             [](const routing::Route&) {
               return new splash::SplashPage(observability::BootStages::instance(),
                                             ZelvaroApp::defaultLocale());
             },
             {std::make_shared<splash::SplashBinding>()},
             {},
             false});
  // The routes the first-screen rules choose. Until their own screens exist, each opens the
  // start page with what the start loaded.
  for (const QString& route : firstScreenRoutes()) {
    table.add({route,
               [](const routing::Route& entered) {
                 return new StartPage(
                     entered.name,
                     reactive::ControllerRegistry::instance().find<model::DataController>());
               },
               {std::make_shared<splash::SplashBinding>()},
               {},
               false});
  }
  auto* navigator =
      new routing::Navigator(std::move(table), reactive::ControllerRegistry::instance(), this);
  navigator->setObjectName(QStringLiteral("root-navigator"));
  layout->addWidget(navigator);
  runtime::fireAndForget(discardResult(navigator->offAll(QStringLiteral("/"))));
}

void ZelvaroApp::initialize() {
  if (initialized_) {
    return;
  }
  initialized_ = true;
  currentLocale() = QLocale(QLocale::English);
  runtime::fireAndForget(prepareSocialWebView());
}

QCoro::Task<> ZelvaroApp::prepareSocialWebView() {
  QPointer<ZelvaroApp> self(this);
  const bool ready = co_await initializeOptionalSocialWebView();
  if (!self) {
    co_return;
  }
  socialWebViewReady_ = ready;
  emit socialWebViewKnown(ready);
}

QCoro::Task<bool> ZelvaroApp::socialWebViewReady() {
  if (socialWebViewReady_) {
    co_return *socialWebViewReady_;
  }
  co_return co_await qCoro(this, &ZelvaroApp::socialWebViewKnown);
}

QLocale ZelvaroApp::defaultLocale() { return currentLocale(); }

}  // namespace zelvaro_main
