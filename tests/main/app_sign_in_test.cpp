// The whole application in one process against the local back-end: a guest opens the
// sign-in page from the start page, signs in with a password, lands on the start page as
// that user, signs out and is a guest again.
#include "backend/local_backend.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/requests/zym_local_db_access.h"
#include "data_framework/requests/zym_request_persistence.h"
#include "data_framework/transport/zym_server_params.h"
#include "l10n/app_language.h"
#include "main/zelvaro_app.h"
#include "model/data_controller/data_controller.h"
#include "model/data_controller/startup_hooks.h"
#include "model/data_controller/type_registration.h"
#include "platform/credentials/credential_store.h"
#include "platform/credentials/memory_credential_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/navigator.h"
#include "splash/splash_binding.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class AppSignInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start());
    server_.registerTypes(
        [](zym::ZymDataClient& registry) { model::registerDataTypes(registry, nullptr); });
    server_.addUser(QStringLiteral("+79991234567"), QStringLiteral("Striker9!"));
    // An organiser whose profile is complete: the start rules open the role's start screen.
    server_.putRecord(QStringLiteral("UserItem"), {{"phone", "+7 999 123-45-67"},
                                                   {"email", "striker@example.org"},
                                                   {"userType", 4},
                                                   {"languageId", "en"}});
    qputenv("HOME", folder_.path().toLocal8Bit());
    preferences::PreferenceStore::setInstance(
        preferences::PreferenceStore::open(folder_.filePath(QStringLiteral("prefs.sqlite"))));
    credentials::CredentialStore::install(credentials_);
    qputenv("ZELVARO_SERVER_URL", server_.baseUrl().toUtf8());
    l10n::AppLanguage::reset();
    zym::installRequestPersistence();
    zym::installLocalDbAccess();
    // The central controller first on the splash route, as the entry point registers it.
    auto& registrations = splash::SplashBinding::registrations();
    saved_ = registrations;
    registrations.insert(
        registrations.begin(),
        splash::SplashBinding::permanent<model::DataController>([](reactive::ControllerRegistry&) {
          return std::make_unique<model::DataController>();
        }));
  }

  void TearDown() override {
    root_.reset();
    splash::SplashBinding::registrations() = saved_;
    model::StartupHooks::installed() = {};
    credentials::CredentialStore::install(nullptr);
    preferences::PreferenceStore::setInstance(nullptr);
    qunsetenv("ZELVARO_SERVER_URL");
    qputenv("HOME", home_);
  }

  // The visible widget of that name on the current screen.
  template <class T = QWidget>
  T* find(const QString& name) {
    QWidget* page = root_->navigator()->topPage();
    if (page == nullptr) return nullptr;
    for (T* widget : page->findChildren<T*>(name)) {
      if (widget->isVisible()) return widget;
    }
    return nullptr;
  }

  bool waitForRoute(const QString& route) {
    return testsupport::waitUntil([&] { return root_->navigator()->currentLocation() == route; },
                                  30s);
  }

  QString accountButtonText() {
    auto* button = find<QPushButton>(QStringLiteral("start-account"));
    return button != nullptr && button->isEnabled() ? button->text() : QString();
  }

  testsupport::ScopedDataContext context_;
  QTemporaryDir folder_;
  const QByteArray home_ = qgetenv("HOME");
  backend::LocalBackend server_;
  std::shared_ptr<credentials::MemoryCredentialStore> credentials_ =
      std::make_shared<credentials::MemoryCredentialStore>();
  std::vector<splash::SplashBinding::Registration> saved_;
  std::unique_ptr<zelvaro_main::ZelvaroApp> root_;
};

TEST_F(AppSignInTest, AGuestSignsInAndOutFromTheStartPage) {
  root_ = std::make_unique<zelvaro_main::ZelvaroApp>(/*localBootSmoke=*/false);
  root_->resize(600, 900);
  root_->show();
  const QString signIn = l10n::AppLanguage::current().start_sign_in();
  const QString signOut = l10n::AppLanguage::current().start_sign_out();
  ASSERT_TRUE(testsupport::waitUntil([&] { return accountButtonText() == signIn; }, 30s))
      << root_->navigator()->currentLocation().toStdString();

  QTest::mouseClick(find<QPushButton>(QStringLiteral("start-account")), Qt::LeftButton);
  ASSERT_TRUE(waitForRoute(QStringLiteral("/login")));
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return find<QAbstractButton>(QStringLiteral("zymLogin.kindToggle")) != nullptr; }));
  QTest::mouseClick(find<QAbstractButton>(QStringLiteral("zymLogin.kindToggle")), Qt::LeftButton);
  QTest::keyClicks(find<QLineEdit>(QStringLiteral("zymLogin.login.phone")),
                   QStringLiteral("79991234567"));
  QTest::keyClicks(find<QLineEdit>(QStringLiteral("zymLogin.login.password")),
                   QStringLiteral("Striker9!"));
  QTest::mouseClick(find<QAbstractButton>(QStringLiteral("zymLogin.primary")), Qt::LeftButton);

  // Back on the start page as the user.
  ASSERT_TRUE(testsupport::waitUntil([&] { return accountButtonText() == signOut; }, 30s))
      << root_->navigator()->currentLocation().toStdString();
  auto* controller = reactive::ControllerRegistry::instance().find<model::DataController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_FALSE(controller->bootProvider()->isAnonymous());
  EXPECT_EQ(server_.loginOf(controller->bootProvider()->token()), QStringLiteral("+79991234567"));

  QTest::mouseClick(find<QPushButton>(QStringLiteral("start-account")), Qt::LeftButton);
  ASSERT_TRUE(testsupport::waitUntil([&] { return accountButtonText() == signIn; }, 30s));
  EXPECT_TRUE(controller->bootProvider()->isAnonymous());
}

}  // namespace
