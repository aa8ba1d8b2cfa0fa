#include "main/zelvaro_app.h"

#include "app_pages/app_pages.h"
#include "app_pages/unavailable_page.h"
#include "controls/widgets/zym_error_widget.h"
#include "l10n/app_language.h"
#include "l10n/language_code.h"
#include "login/login_page.h"
#include "login/login_params.h"
#include "login/login_widget_new.h"
#include "login/sign_in_installation.h"
#include "login/social_auth_types.h"
#include "login/social_login_buttons.h"
#include "login/social_login_provider.h"
#include "login/social_login_web_view.h"
#include "login/zym_social_login_response.h"
#include "main/navigator_link_pages.h"
#include "main/start_page.h"
#include "model/data_controller/cached_data_refresh.h"
#include "model/data_controller/data_controller.h"
#include "model/data_controller/link_pages_relay.h"
#include "model/data_controller/small_services.h"
#include "model/enums/enum_localization.h"
#include "observability/boot_stages.h"
#include "observability/boot_telemetry.h"
#include "platform/preferences/preference_store.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/navigator.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"
#include "service/instance_config.h"
#include "services/link_language.h"
#include "services/login_locale_sync.h"
#include "splash/splash_page.h"
#include "theme/zelvaro_qt_theme.h"

#include <QApplication>
#include <QComboBox>
#include <QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zelvaro_main {
namespace {

void recordWebViewUnavailable(const std::exception_ptr& error, const QString& stage) {
  observability::BootTelemetry::step(
      QStringLiteral("social WebView unavailable; external browser fallback"),
      {{QStringLiteral("errorType"), runtime::exceptionTypeName(error)},
       {QStringLiteral("stage"), stage.isEmpty() ? QStringLiteral("unknown") : stage}});
}

QCoro::Task<> discardResult(QCoro::Task<QVariant> navigation) { co_await std::move(navigation); }

enum_localization::EnumLanguage enumLanguageOf(const QString& code) {
  return enum_localization::lookupLanguage(code);
}

// The social sign-in buttons of the sign-in page: a press runs that provider's sign-in; a
// refusal is shown as the sign-in page shows its errors.
QWidget* socialRow(login::LoginPage* page, std::shared_ptr<zym::ZymDataProvider> provider) {
  const QString userCountry = services::LinkLanguage::linkCountry().value_or(QString());
  const QString detectedCountry = QLocale::territoryToCode(QLocale::system().territory());
  login::SocialLoginButtonsOptions options;
  options.forbiddenSocials = model::forbiddenSocials(userCountry, detectedCountry);
  QPointer<login::LoginPage> target(page);
  return new login::SocialLoginButtons(
      login::allSocialAuthTypes(), options,
      [target, provider](std::shared_ptr<login::SocialAuthType> kind) {
        runtime::fireAndForget([](QPointer<login::LoginPage> page,
                                  std::shared_ptr<zym::ZymDataProvider> dataProvider,
                                  std::shared_ptr<login::SocialAuthType> chosen) -> QCoro::Task<> {
          try {
            login::SocialLoginProvider social(dataProvider);
            auto signIn = social.processLogin(chosen, page, login::externalBrowserOpenUrl());
            const bool signedIn = co_await std::move(signIn);
            if (signedIn && page) page->form().state().socialSignInSucceeded();
          } catch (const login::ZymSocialLoginException& refusal) {
            login::ZymLoginParams::showError(refusal.message());
          }
        }(target, provider, std::move(kind)));
      });
}

// The screens this version has for the routes of the route table; every other route opens
// the shared page that says the screen is not available.
void registerScreens() {
  app_pages::AppPages::registerScreen(QStringLiteral("SplashPage"), [](const routing::Route&) {
    return new splash::SplashPage(observability::BootStages::instance(),
                                  ZelvaroApp::defaultLocale());
  });
  // The start routes show what the start loaded until their own screens exist.
  const auto startPage = [](const routing::Route& entered) -> QWidget* {
    return new StartPage(entered.name,
                         reactive::ControllerRegistry::instance().find<model::DataController>());
  };
  app_pages::AppPages::registerScreen(QStringLiteral("CompanyListPage"),
                                      [startPage](const routing::Route& entered) -> QWidget* {
                                        if (entered.name != QStringLiteral("/companys-list")) {
                                          return new app_pages::UnavailablePage(entered.name);
                                        }
                                        return startPage(entered);
                                      });
  for (const char* screen :
       {"MatchListPage", "DashboardPage", "MainPage", "FirstStartUserTypePage"}) {
    app_pages::AppPages::registerScreen(QString::fromLatin1(screen), startPage);
  }

  // --- sign-in ("/login") ---
  app_pages::AppPages::registerScreen(
      QStringLiteral("LoginPage"), [](const routing::Route& entered) -> QWidget* {
        auto* controller = reactive::ControllerRegistry::instance().find<model::DataController>();
        if (!controller) {
          return new app_pages::UnavailablePage(entered.name);
        }
        auto* page = new login::LoginPage(controller->bootProvider());
        page->setSocialRow(socialRow(page, controller->bootProvider()));
        return page;
      });
  app_pages::AppPages::registerBinding(
      QStringLiteral("LoginPageBinding"),
      [](const app_pages::BindingRequest&) { return std::make_shared<login::LoginPageBinding>(); });
}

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

void restoreStartLanguage() {
  l10n::AppLanguage::restore(preferences::PreferenceStore::instance(),
                             service::InstanceConfig::key(l10n::AppLanguage::kPreferenceKey),
                             services::LinkLanguage::linkLocale());
  // Code that formats by the default locale follows the application's language.
  QLocale::setDefault(QLocale(l10n::AppLanguage::language().value()));
  zym::applyZymErrorWidgetTexts(QLocale(l10n::AppLanguage::language().value()));
  enum_localization::setLocalizationSource(
      {.contextLocalization =
           [] { return std::optional(enumLanguageOf(l10n::AppLanguage::language().value())); },
       .rootLocale = [] { return std::optional(l10n::AppLanguage::language().value()); }});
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
  layout->setSpacing(0);
  if (localBootSmoke_) {
    layout->addWidget(new StartPage(this));
    return;
  }
  if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    static const QMetaObject::Connection themed =
        zelvaro_material_theme::installZelvaroTheme(*application);
    Q_UNUSED(themed);
  }
  // --- sign-in: the expired-session guard (a 401 on the current session returns to "/login",
  // a pending re-login holds queued changes back) and the social sign-in steps the central
  // controller calls for a provider's returning link ---
  login::installSignIn();
  // --- end of sign-in ---
  // Links, payments and notifications open their pages on this root's navigator.
  static NavigatorLinkPages linkPages;
  model::LinkPagesRelay::setApplicationPages(&linkPages);
  registerScreens();
  layout->addWidget(makeLanguageBar());
  navigator_ = new routing::Navigator(app_pages::AppPages::table(),
                                      reactive::ControllerRegistry::instance(), this);
  navigator_->setObjectName(QStringLiteral("root-navigator"));
  layout->addWidget(navigator_, 1);
  QObject::connect(navigator_, &routing::Navigator::routeChanged, this,
                   [](const routing::RouteChange& change) {
                     runtime::debugPrint(QStringLiteral("[route] ") + change.current.location);
                   });
  l10n::AppLanguage::language().subscribe(this,
                                          [this](const QString& code) { languageChanged(code); });
  // The route guard turns the first location into the splash screen, capturing its link.
  runtime::fireAndForget(discardResult(navigator_->offAll(app_pages::AppPages::initial())));
}

QWidget* ZelvaroApp::makeLanguageBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("language-bar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 4, 8, 4);
  row->addStretch(1);
  languageChoice_ = new QComboBox(bar);
  languageChoice_->setObjectName(QStringLiteral("language-choice"));
  for (const QLocale& locale : l10n::supportedLocales()) {
    QString name = locale.nativeLanguageName();
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    languageChoice_->addItem(name, l10n::languageCode(locale));
  }
  languageChoice_->setCurrentIndex(
      languageChoice_->findData(l10n::AppLanguage::language().value()));
  QObject::connect(languageChoice_, &QComboBox::activated, this, [this](int index) {
    chooseLanguage(languageChoice_->itemData(index).toString());
  });
  row->addWidget(languageChoice_);
  return bar;
}

void ZelvaroApp::chooseLanguage(const QString& code) {
  if (!l10n::AppLanguage::setLocale(QLocale(code))) return;
  // An explicit choice forgets the language a link brought.
  services::LinkLanguage::clear();
}

void ZelvaroApp::languageChanged(const QString& code) {
  QLocale::setDefault(QLocale(code));
  zym::applyZymErrorWidgetTexts(QLocale(code));
  if (languageChoice_) {
    const QSignalBlocker quiet(languageChoice_);
    languageChoice_->setCurrentIndex(languageChoice_->findData(code));
  }
  if (auto* controller = reactive::ControllerRegistry::instance().find<model::DataController>()) {
    services::LoginLocaleSync::remember(controller->bootProvider(), code);
    // Records read in the old language (enumeration names, reference titles) are read again.
    if (controller->startupLoaded()) runtime::fireAndForget(model::refreshLocalizedCachedData());
  }
  if (navigator_) navigator_->rebuildPages();
}

void ZelvaroApp::initialize() {
  if (initialized_) {
    return;
  }
  initialized_ = true;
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

QLocale ZelvaroApp::defaultLocale() { return QLocale(l10n::AppLanguage::language().value()); }

}  // namespace zelvaro_main
