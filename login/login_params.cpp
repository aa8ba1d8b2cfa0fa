#include "login/login_params.h"

#include "l10n/app_language.h"
#include "model/data_controller/data_controller.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/snack_bar_message.h"
#include "platform/routing/snack_bar_service.h"

#include <chrono>

namespace login {
namespace {

using namespace std::chrono_literals;

routing::SnackBarService& loginSnackBars() {
  // Lives for the process, like the navigator it shows over.
  static auto* service = new routing::SnackBarService();
  return *service;
}

}  // namespace

zym::ZymTextStyle ZymLoginParams::defaultTitleStyle() {
  QFont font(QStringLiteral("Roboto"));
  font.setPixelSize(20);
  font.setWeight(QFont::Medium);
  return {font, zym::ControlOptions::instance().colorText};
}

ZymLoginParams::ErrorDisplay& ZymLoginParams::errorDisplay() {
  static ErrorDisplay display = [](const routing::SnackBarMessage& message) {
    loginSnackBars().show(message);
  };
  return display;
}

void ZymLoginParams::showError(const QString& text) {
  if (text.isEmpty()) {
    return;
  }
  routing::SnackBarMessage message;
  message.text = text;
  message.background = QColor(0xEF, 0x9A, 0x9A);
  message.foreground = Qt::black;
  message.duration = 5s;
  if (const ErrorDisplay& display = errorDisplay()) {
    display(message);
  }
}

LoginParams::LoginParams() {
  const l10n::AppLocalizations& texts = l10n::AppLanguage::current();
  confirmButtonText = texts.login_confirm_button_text();
  verificationCodePrompt = texts.login_verification_code_prompt();
  loginTitle = texts.login_login_title();
  registrationTitle = texts.login_registration_title();
  phoneLabel = texts.login_phone_label();
  emailLabel = texts.login_email_label();
  sendCodeButtonText = texts.login_send_code_button_text();
  loginSuccessText = texts.login_success_text();
  invalidPhoneText = texts.login_invalid_phone_text();
  noConnectionText = texts.login_no_connection_text();
  codeLabel = texts.login_code_label();
  passwordHint = texts.login_password_hint();
  newPasswordHint = texts.login_new_password_hint();
  repeatPasswordHint = texts.login_repeat_password_hint();
  rememberMeText = texts.login_remember_me_text();
  errorTextFunction = &LoginParams::errorMessage;
  if (auto* controller = reactive::ControllerRegistry::instance().find<model::DataController>()) {
    onClose = controller->pendingLoginClose();
    if (controller->hasPendingLoginAction()) {
      // Taken when it runs, so that the first-screen decision does not run it again.
      onLogin = [controller] {
        if (auto action = controller->takePendingLoginAction()) {
          action();
        }
      };
    }
  }
}

QString LoginParams::errorMessage(std::int64_t code) {
  const l10n::AppLocalizations& texts = l10n::AppLanguage::current();
  switch (code) {
    case 0:
      return {};
    case 40101:
      return texts.login_error_40101();
    case 40102:
      return texts.login_error_40102();
    case 40103:
      return texts.login_error_40103();
    case 40104:
      return texts.login_error_40104();
    case 40105:
      return texts.login_error_40105();
    case 40201:
      return texts.login_error_40201();
    case 40300:
      return texts.login_error_40300();
    case 40301:
      return texts.login_error_40301();
    case 40302:
      return texts.login_error_40302();
    case 40303:
      return texts.login_error_40303();
    case 40304:
      return texts.login_error_40304();
    case 40305:
      return texts.login_error_40305();
    case 40306:
      return texts.login_error_40306();
    case -3175:
      return texts.login_error_invalid_email();
    default:
      return texts.login_error_other(QString::number(code));
  }
}

}  // namespace login
