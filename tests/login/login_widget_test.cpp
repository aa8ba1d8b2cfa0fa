// The sign-in card's widgets: what each state shows, the social row's place, the close icon
// and the language of the texts.
#include "l10n/app_language.h"
#include "login/login_params.h"
#include "login/login_widget_new.h"
#include "login/password_strength.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using login::LoginFormState;
using login::LoginWidgetNew;
using login::ZymLoginState;

QCoro::Task<zym::ZymLoginResponse> acceptedAtOnce() { co_return zym::ZymLoginResponse{}; }

class LoginWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override { l10n::AppLanguage::reset(); }
  void TearDown() override {
    widget.reset();
    l10n::AppLanguage::reset();
  }

  void build(std::function<void()> onClose = nullptr) {
    LoginFormState::Services services;
    services.phoneLoginPassword = [](zym::ZymLoginType, QString, QString) {
      return acceptedAtOnce();
    };
    services.phoneLogin = [](QString, QString, QString) { return acceptedAtOnce(); };
    services.params = [onClose] {
      auto params = std::make_shared<login::LoginParams>();
      params->onClose = onClose;
      return std::shared_ptr<const login::ZymLoginParams>(params);
    };
    services.goHome = [] {};
    widget = std::make_unique<LoginWidgetNew>(std::move(services), QString(),
                                              new QCheckBox(QStringLiteral("remember")));
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
  }
  template <class T = QWidget>
  T* shown(const QString& name = QString()) {
    for (T* child : widget->findChildren<T*>(name)) {
      if (child->isVisible()) return child;
    }
    return nullptr;
  }

  std::unique_ptr<LoginWidgetNew> widget;
};

TEST_F(LoginWidgetTest, TheSocialRowAndTheRememberBoxSitWhereEachStateWantsThem) {
  build();
  auto* social = new QWidget();
  social->setObjectName("socialRow");
  widget->setSocialRow(social);
  struct Step {
    std::function<void(LoginFormState&)> go;
    ZymLoginState state;
    bool tabs;
    bool social;
    bool remember;
  };
  const std::vector<Step> steps = {
      {[](LoginFormState&) {}, ZymLoginState::login, true, true, true},
      {[](LoginFormState& s) { s.showRegistrationTab(); }, ZymLoginState::registration, true, true,
       false},
      {[](LoginFormState& s) {
         s.checkRequestSMSanswer(zym::ZymLoginResponse{},
                                 {ZymLoginState::registration, zym::ZymLoginType::email, "a@b.cd"});
       },
       ZymLoginState::verification, false, false, false},
      {[](LoginFormState& s) { s.tryAnotherLoginMethod(); }, ZymLoginState::login, true, true,
       true},
  };
  for (const Step& step : steps) {
    step.go(widget->state());
    ASSERT_EQ(widget->state().state(), step.state);
    EXPECT_EQ(shown("zymLogin.tab.login") != nullptr, step.tabs);
    EXPECT_EQ(shown("socialRow") != nullptr, step.social) << int(step.state);
    EXPECT_EQ(shown<QCheckBox>() != nullptr, step.remember);
  }
  // Kept across every rebuild, not recreated.
  EXPECT_EQ(widget->socialRow(), social);
}

TEST_F(LoginWidgetTest, TheVerificationFormNamesWhereTheCodeWentAndShowsTheStrength) {
  build();
  widget->state().checkRequestSMSanswer(
      zym::ZymLoginResponse{}, {ZymLoginState::registration, zym::ZymLoginType::email, "a@b.cd"});
  auto* sentTo = shown<QLabel>("zymLogin.codeSentTo");
  ASSERT_NE(sentTo, nullptr);
  EXPECT_EQ(sentTo->text(), "We sent you the code in a message by e-mail: a@b.cd");
  auto* strength = shown<login::PasswordStrengthIndicator>("zymLogin.strength");
  ASSERT_NE(strength, nullptr);
  EXPECT_EQ(strength->message(), "Password is empty");
  QTest::keyClicks(shown<QLineEdit>(login::LoginInputKey::newPassword), "Abcdefghij1!");
  EXPECT_EQ(strength->message(), "Very strong");
  EXPECT_EQ(shown<QLineEdit>(login::LoginInputKey::newPassword)->echoMode(), QLineEdit::Password);
}

TEST_F(LoginWidgetTest, TheCloseIconOnlyWithACallback) {
  build();
  EXPECT_EQ(shown("zymLogin.close"), nullptr);
  int closed = 0;
  build([&closed] { ++closed; });
  auto* close = shown<QToolButton>("zymLogin.close");
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_EQ(closed, 1);
}

TEST_F(LoginWidgetTest, TextsComeInTheLanguageCurrentWhenTheCardIsBuilt) {
  ASSERT_TRUE(l10n::AppLanguage::setLocale(QLocale("th")));
  build();
  auto* tab = shown<QPushButton>("zymLogin.tab.login");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->text(), QString::fromUtf8("เข้าสู่ระบบ").toUpper());
  auto* forgot = shown<QPushButton>("zymLogin.forgotPassword");
  ASSERT_NE(forgot, nullptr);
  EXPECT_EQ(forgot->text(), QString::fromUtf8("ลืมรหัสผ่าน / การลงทะเบียน"));
  ASSERT_TRUE(l10n::AppLanguage::setLocale(QLocale("ms")));
  widget->state().showRegistrationTab();
  EXPECT_EQ(shown<QPushButton>("zymLogin.primary")->text(), QStringLiteral("HANTAR KOD"));
}

}  // namespace
