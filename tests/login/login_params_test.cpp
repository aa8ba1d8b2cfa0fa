#include "login/login_params.h"
#include "l10n/app_language.h"
#include "login/zym_login_localizations.h"
#include "platform/routing/snack_bar_message.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

using login::LoginParams;

class LoginTextsTest : public ::testing::Test {
 protected:
  void TearDown() override { l10n::AppLanguage::reset(); }
  static void use(const char* language) {
    ASSERT_TRUE(l10n::AppLanguage::setLocale(QLocale(QString::fromLatin1(language))));
  }
};

TEST_F(LoginTextsTest, ErrorTextsByCodeInEveryLanguage) {
  struct Case {
    std::int64_t code;
    const char* en;
    const char* ru;
    const char* ms;
    const char* th;
  };
  const std::vector<Case> cases = {
      {0, "", "", "", ""},
      {40101, "Captcha is required", "Необходимо получить капчу", "Captcha diperlukan",
       "จำเป็นต้องมี Captcha"},
      {40201, "The confirmation code via sms can be requested no more than once every 2 minutes",
       "Код подтверждения через СМС можно запрашивать не чаще, чем раз в 2 минуты",
       "Kod pengesahan melalui SMS hanya boleh diminta sekali setiap 2 minit",
       "สามารถขอรหัสยืนยันผ่าน SMS ได้ไม่เกินหนึ่งครั้งทุก 2 นาที"},
      {40300, "Verification code is incorrect. Please try again!",
       "Проверочный код неправильный. Попробуйте снова!",
       "Kod pengesahan tidak betul. Sila cuba lagi!", "รหัสการตรวจสอบไม่ถูกต้องโปรดลองอีกครั้ง!"},
      {40303, "Wrong confirmation code", "Неверный код подтверждения", "Kod pengesahan salah",
       "รหัสยืนยันที่ไม่ถูกต้อง"},
      {40304, "Incorrect login or password. If you forgot your password, click ‘Reset Password’.",
       "Неправильный логин или пароль. Если вы забыли свой пароль, нажмите восстановить пароль",
       "Log masuk atau kata laluan salah. Jika anda terlupa kata laluan, klik ‘Tetap semula "
       "kata laluan’.",
       "เข้าสู่ระบบหรือรหัสผ่านไม่ถูกต้องหากคุณลืมรหัสผ่านให้คลิก 'รีเซ็ตรหัสผ่าน'"},
      {40306, "The user with the same E-mail is already registered in the app",
       "Пользователь с таким же E-mail уже зарегистрирован в приложении",
       "Pengguna dengan e-mel yang sama telah didaftarkan dalam aplikasi",
       "ผู้ใช้ที่มีอีเมลเดียวกันได้ลงทะเบียนแล้วในแอพแล้ว"},
      {-3175, "Enter a valid e-mail", "Введите корректный e-mail", "Masukkan e-mel yang sah",
       "ป้อนอีเมลที่ถูกต้อง"},
      // Between and beyond the known codes: the generic text; Thai puts no blank before it.
      {40150, "An error occurred 40150", "Произошла ошибка 40150", "Ralat berlaku 40150",
       "เกิดข้อผิดพลาด40150"},
      {500, "An error occurred 500", "Произошла ошибка 500", "Ralat berlaku 500", "เกิดข้อผิดพลาด500"},
      {40307, "An error occurred 40307", "Произошла ошибка 40307", "Ralat berlaku 40307",
       "เกิดข้อผิดพลาด40307"},
      {-1, "An error occurred -1", "Произошла ошибка -1", "Ralat berlaku -1", "เกิดข้อผิดพลาด-1"},
  };
  for (const char* language : {"en", "ru", "ms", "th"}) {
    use(language);
    for (const Case& c : cases) {
      const char* expected = QString(language) == "en"   ? c.en
                             : QString(language) == "ru" ? c.ru
                             : QString(language) == "ms" ? c.ms
                                                         : c.th;
      EXPECT_EQ(LoginParams::errorMessage(c.code), QString::fromUtf8(expected))
          << language << " " << c.code;
    }
  }
}

TEST_F(LoginTextsTest, ParametersTakeTheLanguageCurrentWhenBuilt) {
  use("ru");
  const LoginParams russian;
  use("th");
  const LoginParams thai;
  EXPECT_EQ(russian.loginTitle, QString::fromUtf8("Вход"));
  EXPECT_EQ(russian.repeatPasswordHint, russian.passwordHint);
  EXPECT_EQ(russian.emailLabel, "E-mail");
  EXPECT_EQ(thai.loginTitle, QString::fromUtf8("เข้าสู่ระบบ"));
  EXPECT_EQ(thai.rememberMeText, QString::fromUtf8("จำฉันได้"));
  use("ms");
  EXPECT_EQ(LoginParams().sendCodeButtonText, "Hantar kod");
  use("en");
  const LoginParams english;
  EXPECT_EQ(english.loginSuccessText, "Successful Login");
  EXPECT_EQ(english.fieldFillColor, QColor(0x02, 0x36, 0x5C, 26));
  // Without a central controller there is nobody to call back.
  EXPECT_FALSE(english.onClose);
  EXPECT_FALSE(english.onLogin);
  EXPECT_EQ(english.errorTextFunction(40104), "Enter your phone number!");
}

TEST_F(LoginTextsTest, ShowErrorIsAFiveSecondErrorBarAndNothingForAnEmptyText) {
  std::vector<routing::SnackBarMessage> shown;
  auto previous =
      std::exchange(login::ZymLoginParams::errorDisplay(),
                    [&shown](const routing::SnackBarMessage& m) { shown.push_back(m); });
  login::ZymLoginParams::showError(LoginParams::errorMessage(0));
  login::ZymLoginParams::showError("Wrong confirmation code");
  login::ZymLoginParams::errorDisplay() = previous;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Wrong confirmation code");
  EXPECT_EQ(shown[0].duration, std::chrono::seconds(5));
  EXPECT_TRUE(shown[0].background.has_value());
}

TEST_F(LoginTextsTest, PackageTextsInTheFourLanguages) {
  EXPECT_EQ(login::lookupZymLoginLocalizations(QLocale("en_GB")).passwordsMismatch,
            "Passwords mistmatch");
  EXPECT_EQ(login::lookupZymLoginLocalizations(QLocale("en_US")).codeSentByEmail,
            login::lookupZymLoginLocalizations(QLocale("en_GB")).codeSentByEmail);
  EXPECT_EQ(login::lookupZymLoginLocalizations(QLocale("ru_RU")).forgotPassword,
            QString::fromUtf8("Забыл пароль"));
  EXPECT_THROW((void)login::lookupZymLoginLocalizations(QLocale("ms")),
               login::UnsupportedLoginLocaleError);
  // Through the application, Malay and Thai users read their own language.
  EXPECT_EQ(login::loginL10nFor(QLocale("ms_MY")).passwordRequired, "Kata laluan diperlukan");
  EXPECT_EQ(login::loginL10nFor(QLocale("th")).localeName, "th");
  EXPECT_EQ(login::loginL10nFor(QLocale("de")).localeName, "en");
  use("th");
  EXPECT_EQ(login::ZymLoginLocalizations::current().passwordIsEmpty,
            QString::fromUtf8("รหัสผ่านว่างเปล่า"));
  EXPECT_TRUE(login::ZymLoginLocalizations::current().authorization.endsWith(": "));
}

}  // namespace
