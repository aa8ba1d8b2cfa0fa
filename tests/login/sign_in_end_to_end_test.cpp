// The sign-in page against the local back-end: code registration by e-mail, password
// sign-in by phone, and where the token goes with and without "Remember me".
#include "backend/local_backend.h"
#include "data_framework/provider/zym_data_provider.h"
#include "l10n/app_language.h"
#include "login/login_page.h"
#include "login/login_widget_new.h"
#include "login/one_time_code_input.h"
#include "platform/credentials/memory_credential_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/routing/snack_bar_message.h"
#include "platform/runtime/debug_print.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace std::chrono_literals;
using login::LoginInputKey::loginPassword;
using login::LoginInputKey::loginPhone;
using login::LoginInputKey::newPassword;
using login::LoginInputKey::newPasswordRepeat;
using login::LoginInputKey::registrationEmail;

// The package page without the application's logo and controller.
class PlainLoginPage final : public login::ZymLoginPageNew {
 public:
  PlainLoginPage(std::shared_ptr<zym::ZymDataProvider> provider, ParamsFunction params)
      : ZymLoginPageNew(std::move(provider), std::move(params), QString()) {
    build(nullptr);
  }
};

class SignInEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    l10n::AppLanguage::reset();
    ASSERT_TRUE(server.start());
    preferences = preferences::PreferenceStore::open(dir.filePath("preferences.sqlite"));
    auto servers = std::make_shared<zym::ZymServerParams>(
        zym::ZymServerParams::Servers{{server.baseUrl(), QStringLiteral("main")}},
        server.baseUrl());
    provider = std::make_shared<zym::ZymDataProvider>(
        "1.9.620", servers,
        zym::ZymDataProviderOptions{.languageCode = QStringLiteral("en"),
                                    .preferences = preferences,
                                    .credentials = credentials});
    provider->setServerUri(server.baseUrl());
    testsupport::runTask(provider->initialize());
    testsupport::runTask([](std::shared_ptr<zym::ZymDataProvider> p) -> QCoro::Task<> {
      auto signIn = p->anonymousLogin();
      co_await std::move(signIn);
    }(provider));
    previousSink = runtime::setPrintSink([this](const QString& line) { log << line; });
    previousDisplay =
        std::exchange(login::ZymLoginParams::errorDisplay(),
                      [this](const routing::SnackBarMessage& message) { shown << message.text; });
    page = std::make_unique<PlainLoginPage>(provider, [this] {
      auto params = std::make_shared<login::LoginParams>();
      params->onLogin = [this] { ++handedOver; };
      return std::shared_ptr<const login::ZymLoginParams>(params);
    });
    page->resize(500, 900);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
  }

  void TearDown() override {
    page.reset();
    runtime::setPrintSink(previousSink);
    login::ZymLoginParams::errorDisplay() = previousDisplay;
  }

  template <class T = QWidget>
  T* find(const QString& name) {
    // The card is rebuilt on every switch; the one going away is hidden.
    for (T* widget : page->findChildren<T*>(name)) {
      if (widget->isVisible()) return widget;
    }
    return nullptr;
  }
  void type(const QString& key, const QString& text) {
    auto* input = find<QLineEdit>(key);
    ASSERT_NE(input, nullptr) << key.toStdString();
    QTest::keyClicks(input, text);
  }
  void click(const QString& name) {
    auto* button = find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Neither the preferences nor the log ever see the token.
  void expectTokenOnlyInTheCredentialStore() {
    const QString token = provider->token();
    ASSERT_FALSE(token.isEmpty());
    for (const auto& [key, value] : preferences->entriesWithPrefix(QString())) {
      EXPECT_FALSE(QString::fromStdString(value.dump()).contains(token)) << key.toStdString();
    }
    for (const QString& line : log) {
      EXPECT_FALSE(line.contains(token)) << line.toStdString();
    }
  }

  testsupport::ScopedDataContext dataContext;
  QTemporaryDir dir;
  backend::LocalBackend server;
  std::shared_ptr<preferences::PreferenceStore> preferences;
  std::shared_ptr<credentials::MemoryCredentialStore> credentials =
      std::make_shared<credentials::MemoryCredentialStore>();
  std::shared_ptr<zym::ZymDataProvider> provider;
  std::unique_ptr<PlainLoginPage> page;
  QStringList log;
  QStringList shown;
  int handedOver = 0;
  runtime::PrintSink previousSink;
  login::ZymLoginParams::ErrorDisplay previousDisplay;
};

TEST_F(SignInEndToEndTest, RegistrationByEmailCodeWithoutRememberMeKeepsTheTokenInMemory) {
  server.setPhoneCode("new@example.com", "482916");
  auto* remember = find<QCheckBox>("zymLogin.rememberMe");
  ASSERT_NE(remember, nullptr);
  EXPECT_TRUE(remember->isChecked());  // ticked in every new run
  QTest::mouseClick(remember, Qt::LeftButton, {}, QPoint(8, remember->height() / 2));
  ASSERT_FALSE(provider->saveToken());

  click("zymLogin.tab.registration");
  // A malformed address is refused here, without asking the server.
  type(registrationEmail, "new@example");
  click("zymLogin.primary");
  ASSERT_TRUE(testsupport::waitUntil([this] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, QStringList{"Enter a valid e-mail"});
  EXPECT_TRUE(server.codeRequests().isEmpty());

  find<QLineEdit>(registrationEmail)->clear();
  type(registrationEmail, " new@example.com ");
  click("zymLogin.primary");
  ASSERT_TRUE(testsupport::waitUntil([this] { return find("zymLogin.codeSentTo") != nullptr; }));
  EXPECT_EQ(server.codeRequests(), QStringList{"new@example.com"});
  auto* code = find<login::OneTimeCodeInput>(login::LoginInputKey::verificationCode);
  ASSERT_NE(code, nullptr);
  code->box(0)->setFocus();
  for (const char digit : std::string("482916")) {
    QTest::keyClick(QApplication::focusWidget(), digit);
  }
  EXPECT_EQ(code->text(), "482916");
  type(newPassword, "Goalkeeper7");
  type(newPasswordRepeat, "Goalkeeper7");
  click("zymLogin.primary");
  ASSERT_TRUE(testsupport::waitUntil([this] { return handedOver > 0; }));

  EXPECT_FALSE(provider->isAnonymous());
  EXPECT_EQ(server.loginOf(provider->token()), "new@example.com");
  EXPECT_TRUE(credentials->entries().isEmpty());
  expectTokenOnlyInTheCredentialStore();
  EXPECT_EQ(handedOver, 1);
}

TEST_F(SignInEndToEndTest, PhonePasswordSignInWithRememberMeStoresTheToken) {
  server.addUser("+79991234567", "Striker9!");
  click("zymLogin.kindToggle");
  type(loginPhone, "79991234567");
  EXPECT_EQ(find<QLineEdit>(loginPhone)->text(), "+7 (999) 123-45-67");
  type(loginPassword, "Wrong");
  click("zymLogin.primary");
  ASSERT_TRUE(testsupport::waitUntil([this] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown.first(), login::LoginParams::errorMessage(40304));
  EXPECT_TRUE(provider->isAnonymous());
  EXPECT_TRUE(credentials->entries().isEmpty());

  find<QLineEdit>(loginPassword)->clear();
  type(loginPassword, "Striker9!");
  // While the sign-in runs its button takes no second press.
  server.script("/Api/Auth/PhoneLoginRequestSMS", backend::RouteScript{.hold = true});
  click("zymLogin.primary");
  ASSERT_TRUE(testsupport::waitUntil([this] { return server.heldCount() == 1; }));
  EXPECT_FALSE(find<QPushButton>("zymLogin.primary")->isEnabled());
  server.releaseHeld();
  ASSERT_TRUE(testsupport::waitUntil([this] { return find("zymLogin.success") != nullptr; }));
  EXPECT_EQ(server.requestsTo("/Api/Auth/PhoneLoginRequestSMS").size(), 2u);
  EXPECT_EQ(handedOver, 0);  // the success card shows first
  ASSERT_TRUE(testsupport::waitUntil([this] { return handedOver > 0; }));

  EXPECT_EQ(server.loginOf(provider->token()), "+79991234567");
  ASSERT_EQ(credentials->entries().size(), 1);
  EXPECT_EQ(credentials->entries().begin().value(), provider->token());
  expectTokenOnlyInTheCredentialStore();
}

TEST_F(SignInEndToEndTest, AWrongCodeKeepsTheFormAndTheButtonWorksAgain) {
  server.setPhoneCode("coach@example.com", "111111");
  click("zymLogin.forgotPassword");
  type(registrationEmail, "coach@example.com");
  click("zymLogin.primary");
  ASSERT_TRUE(testsupport::waitUntil([this] { return find("zymLogin.codeSentTo") != nullptr; }));
  auto* code = find<login::OneTimeCodeInput>(login::LoginInputKey::verificationCode);
  code->setText("222222");
  type(newPassword, "Defender5");
  type(newPasswordRepeat, "Defender5");
  click("zymLogin.primary");
  ASSERT_TRUE(testsupport::waitUntil([this] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, QStringList{"Wrong confirmation code"});
  ASSERT_TRUE(testsupport::waitUntil(
      [this] { return find<QPushButton>("zymLogin.primary")->isEnabled(); }));
  code->setText("111111");
  click("zymLogin.primary");
  ASSERT_TRUE(testsupport::waitUntil([this] { return handedOver > 0; }));
  EXPECT_EQ(server.loginOf(provider->token()), "coach@example.com");
}

}  // namespace
