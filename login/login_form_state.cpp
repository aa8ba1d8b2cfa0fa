#include "login/login_form_state.h"

#include "login/login_params.h"
#include "login/one_time_code_input.h"
#include "login/phone_format.h"
#include "login/zym_login_localizations.h"
#include "platform/runtime/debug_print.h"

#include <QPointer>
#include <QTimer>

#include <chrono>

namespace login {
namespace {

using namespace std::chrono_literals;

// How long the success card shows before the hand-over.
constexpr auto kSuccessCardTime = 500ms;

// The server's "a code is already on its way; wait before asking again".
constexpr std::int64_t kCodePending = 40300;
constexpr std::int64_t kCodeTooSoon = 40201;

}  // namespace

LoginFormState::LoginFormState(Services services, QString initialEmail, QObject* parent)
    : QObject(parent), services_(std::move(services)), email_(std::move(initialEmail)) {}

std::shared_ptr<const ZymLoginParams> LoginFormState::params() const {
  if (services_.params) {
    if (auto current = services_.params()) {
      return current;
    }
  }
  return std::make_shared<const ZymLoginParams>();
}

void LoginFormState::setPhone(const QString& text) { phone_ = formatPhone(text); }
void LoginFormState::setEmail(const QString& text) { email_ = text; }
void LoginFormState::setPassword(const QString& text) { password_ = text; }
void LoginFormState::setCode(const QString& text) { code_ = zymOneTimeCodeFilter(text); }

void LoginFormState::setNewPasswordText(const QString& text) {
  newPassword_ = text;
  strength_ = checkPasswordStrength(text);
  emit strengthChanged();
}

void LoginFormState::setNewPasswordRepeatText(const QString& text) { newPasswordRepeat_ = text; }

void LoginFormState::showLoginTab() {
  if (state_ == ZymLoginState::login) {
    return;
  }
  state_ = ZymLoginState::login;
  // The login password input starts empty each time the login form appears.
  password_.clear();
  setErrors({});
  emit changed();
}

void LoginFormState::showRegistrationTab() {
  if (state_ == ZymLoginState::registration) {
    return;
  }
  state_ = ZymLoginState::registration;
  if (loginType_ == zym::ZymLoginType::phone) {
    loginType_ = zym::ZymLoginType::email;
  }
  setErrors({});
  emit changed();
}

void LoginFormState::toggleLoginType() {
  if (state_ != ZymLoginState::login) {
    return;
  }
  loginType_ =
      loginType_ == zym::ZymLoginType::email ? zym::ZymLoginType::phone : zym::ZymLoginType::email;
  setErrors({});
  emit changed();
}

void LoginFormState::tryAnotherLoginMethod() { showLoginTab(); }

void LoginFormState::pressClose() {
  if (closing_) {
    return;
  }
  const auto current = params();
  if (!current->onClose) {
    return;
  }
  closing_ = true;
  current->onClose();
}

QMap<QString, QString> LoginFormState::validate() const {
  QMap<QString, QString> errors;
  const ZymLoginLocalizations texts = ZymLoginLocalizations::current();
  switch (state_) {
    case ZymLoginState::login:
      if (loginType_ == zym::ZymLoginType::phone && !isValidPhone(phone_)) {
        errors.insert(LoginInputKey::loginPhone, params()->invalidPhoneText);
      }
      if (password_.isEmpty()) {
        errors.insert(LoginInputKey::loginPassword, texts.passwordRequired);
      }
      break;
    case ZymLoginState::registration:
      // The e-mail is checked by the provider's code request (-3175).
      break;
    case ZymLoginState::verification: {
      if (!isZymLoginCodeComplete(code_)) {
        errors.insert(LoginInputKey::verificationCode, texts.enterConfirmationCode);
      }
      if (newPassword_.isEmpty()) {
        errors.insert(LoginInputKey::newPassword, texts.passwordRequired);
      } else if (const std::optional<QString> weak = checkPassword(newPassword_)) {
        errors.insert(LoginInputKey::newPassword, *weak);
      }
      // Two empty fields are no confirmation of anything.
      if (newPasswordRepeat_.isEmpty()) {
        errors.insert(LoginInputKey::newPasswordRepeat, texts.passwordRequired);
      } else if (newPasswordRepeat_ != newPassword_) {
        errors.insert(LoginInputKey::newPasswordRepeat, texts.passwordsMismatch);
      }
      break;
    }
  }
  return errors;
}

void LoginFormState::setErrors(QMap<QString, QString> errors) {
  if (errors == errors_) {
    return;
  }
  errors_ = std::move(errors);
  emit errorsChanged();
}

QCoro::Task<> LoginFormState::doSmsRequest(zym::ZymLoginType kind, QString password) {
  if (codeRequestRunning_) {
    co_return;
  }
  setErrors(validate());
  if (!errors_.isEmpty()) {
    co_return;
  }
  if (state_ == ZymLoginState::registration && kind == zym::ZymLoginType::phone) {
    co_return;
  }
  const QString sentPassword =
      state_ == ZymLoginState::login && !password.isEmpty() ? password : QString();
  const SentIn sentIn{state_, kind, kind == zym::ZymLoginType::phone ? phone_ : email_};
  codeRequestRunning_ = true;
  emit busyChanged();
  QPointer<LoginFormState> self(this);
  std::optional<zym::ZymLoginResponse> answer;
  try {
    auto call = services_.phoneLoginPassword(kind, sentIn.login, sentPassword);
    answer = co_await std::move(call);
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[login] sign-in request failed: ") +
                        QString::fromUtf8(e.what()));
  }
  if (!self) {
    co_return;  // the form has left the screen
  }
  codeRequestRunning_ = false;
  emit busyChanged();
  if (!answer) {
    ZymLoginParams::showError(params()->noConnectionText);
    co_return;
  }
  checkRequestSMSanswer(*answer, sentIn);
}

void LoginFormState::checkRequestSMSanswer(const zym::ZymLoginResponse& answer,
                                           const SentIn& sentIn) {
  const std::int64_t code = answer.errorCode;
  const bool pending = sentIn.state == ZymLoginState::registration && code == kCodePending &&
                       answer.secondsBeforeRepeat > 0;
  if (sentIn.state == ZymLoginState::registration &&
      (code == 0 || code == kCodeTooSoon || pending)) {
    // A code is on its way to where it was asked for.
    state_ = ZymLoginState::verification;
    verificationKind_ = sentIn.kind;
    // The code went to the trimmed address (the e-mail check trims what it sends).
    verificationLogin_ =
        sentIn.kind == zym::ZymLoginType::email ? sentIn.login.trimmed() : sentIn.login;
    setErrors({});
    emit changed();
    if (code != 0 && !pending) {
      showErrorOfCode(code);
    }
    return;
  }
  if (sentIn.state == ZymLoginState::login && code == 0) {
    // Only a 0 carries the token the provider has taken: anything else is no sign-in.
    loginSuccessful_ = true;
    emit changed();
    scheduleHandOver();
    return;
  }
  if (code != 0) {
    showErrorOfCode(code);
    return;
  }
  handOver();
}

QCoro::Task<> LoginFormState::setNewPassword(zym::ZymLoginType kind, QString newPassword,
                                             QString code) {
  if (newPasswordRunning_ || state_ != ZymLoginState::verification) {
    co_return;
  }
  setErrors(validate());
  if (!errors_.isEmpty()) {
    co_return;
  }
  // The code belongs to the address it was sent to.
  QString login = verificationLogin_;
  if (login.isEmpty()) {
    login = kind == zym::ZymLoginType::phone ? phone_ : email_;
  }
  newPasswordRunning_ = true;
  emit busyChanged();
  QPointer<LoginFormState> self(this);
  std::optional<zym::ZymLoginResponse> answer;
  try {
    auto call = services_.phoneLogin(newPassword, login, code);
    answer = co_await std::move(call);
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[login] code check failed: ") +
                        QString::fromUtf8(e.what()));
  }
  if (!self) {
    co_return;
  }
  newPasswordRunning_ = false;
  emit busyChanged();
  if (!answer) {
    ZymLoginParams::showError(params()->noConnectionText);
    co_return;
  }
  checkRequestNewPasswordanswer(*answer);
}

void LoginFormState::checkRequestNewPasswordanswer(const zym::ZymLoginResponse& answer) {
  if (answer.errorCode != 0) {
    showErrorOfCode(answer.errorCode);
    return;
  }
  handOver();
}

void LoginFormState::showErrorOfCode(std::int64_t code) {
  const auto current = params();
  const QString text = current->errorTextFunction ? current->errorTextFunction(code)
                                                  : LoginParams::errorMessage(code);
  ZymLoginParams::showError(text);
}

void LoginFormState::scheduleHandOver() {
  if (handOverScheduled_) {
    return;
  }
  handOverScheduled_ = true;
  // Bound to this state: a form that has left the screen hands over nothing.
  QTimer::singleShot(kSuccessCardTime, this, [this] { handOver(); });
}

void LoginFormState::handOver() {
  if (handedOver_) {
    return;
  }
  handedOver_ = true;
  const auto current = params();
  if (current->onLogin) {
    current->onLogin();
  } else if (services_.goHome) {
    services_.goHome();
  }
}

}  // namespace login
