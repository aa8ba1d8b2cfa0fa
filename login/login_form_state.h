#pragma once

#include "data_framework/provider/zym_login_response.h"
#include "data_framework/provider/zym_login_type.h"
#include "login/password_strength.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace login {

struct ZymLoginParams;

// Which form the sign-in card shows.
enum class ZymLoginState { login, registration, verification };

// The fixed keys of the sign-in inputs: an input's edit state and its error go by them.
namespace LoginInputKey {
inline const QString loginPhone = QStringLiteral("zymLogin.login.phone");
inline const QString loginEmail = QStringLiteral("zymLogin.login.email");
inline const QString loginPassword = QStringLiteral("zymLogin.login.password");
inline const QString registrationEmail = QStringLiteral("zymLogin.registration.email");
inline const QString verificationCode = QStringLiteral("zymLogin.verification.code");
inline const QString newPassword = QStringLiteral("zymLogin.verification.newPassword");
inline const QString newPasswordRepeat = QStringLiteral("zymLogin.verification.newPasswordRepeat");
}  // namespace LoginInputKey

// The sign-in form's state machine, apart from its widgets: login (phone or e-mail with a
// password), registration (a one-time code by e-mail, which also resets a forgotten
// password) and verification (the code and a new password, which signs in).
//
// An answer is judged by the state its request was sent in, which travels with the
// request: switching tabs or kind while a request runs never turns a code request into a
// sign-in or the other way round. A request does not start again while the same kind of
// request runs (the form disables its button meanwhile). The state stores nothing: the
// provider holds the token and keeps it only as the remember-me box says. UI thread only.
class LoginFormState final : public QObject {
  Q_OBJECT

 public:
  // A password sign-in or, with an empty password, a code request.
  using PasswordCall = std::function<QCoro::Task<zym::ZymLoginResponse>(
      zym::ZymLoginType kind, QString login, QString password)>;
  // The code check that sets the new password and signs in.
  using CodeCall = std::function<QCoro::Task<zym::ZymLoginResponse>(QString newPassword,
                                                                    QString login, QString code)>;

  struct Services {
    PasswordCall phoneLoginPassword;
    CodeCall phoneLogin;
    // The sign-in parameters as they are now (texts, error wording, callbacks).
    std::function<std::shared_ptr<const ZymLoginParams>()> params;
    // Replaces the sign-in page by the root route; used when the parameters have no onLogin.
    std::function<void()> goHome;
  };

  // What a request was sent with.
  struct SentIn {
    ZymLoginState state = ZymLoginState::login;
    zym::ZymLoginType kind = zym::ZymLoginType::email;
    QString login;
  };

  LoginFormState(Services services, QString initialEmail, QObject* parent = nullptr);

  [[nodiscard]] ZymLoginState state() const { return state_; }
  [[nodiscard]] zym::ZymLoginType loginType() const { return loginType_; }
  [[nodiscard]] const QString& phone() const { return phone_; }
  [[nodiscard]] const QString& email() const { return email_; }
  [[nodiscard]] const QString& password() const { return password_; }
  [[nodiscard]] const QString& code() const { return code_; }
  [[nodiscard]] const QString& newPassword() const { return newPassword_; }
  [[nodiscard]] const QString& newPasswordRepeat() const { return newPasswordRepeat_; }
  // Where the code of the verification form went, and by which kind.
  [[nodiscard]] const QString& verificationLogin() const { return verificationLogin_; }
  [[nodiscard]] zym::ZymLoginType verificationKind() const { return verificationKind_; }
  [[nodiscard]] bool loginSuccessful() const { return loginSuccessful_; }
  [[nodiscard]] bool handOverScheduled() const { return handOverScheduled_; }
  [[nodiscard]] bool handedOver() const { return handedOver_; }
  [[nodiscard]] bool closing() const { return closing_; }
  // None until the first change of the new password.
  [[nodiscard]] std::optional<PasswordStrength> strength() const { return strength_; }
  [[nodiscard]] bool codeRequestRunning() const { return codeRequestRunning_; }
  [[nodiscard]] bool newPasswordRunning() const { return newPasswordRunning_; }
  // The errors of the last validation, by input key.
  [[nodiscard]] const QMap<QString, QString>& errors() const { return errors_; }
  [[nodiscard]] std::shared_ptr<const ZymLoginParams> params() const;

  // Typing. The phone is formatted by its country's mask; the code keeps its digits only.
  void setPhone(const QString& text);
  void setEmail(const QString& text);
  void setPassword(const QString& text);
  void setCode(const QString& text);
  void setNewPasswordText(const QString& text);
  void setNewPasswordRepeatText(const QString& text);

  // The login tab (outside login).
  void showLoginTab();
  // The registration tab or the forgotten-password link (outside registration): the kind
  // becomes e-mail.
  void showRegistrationTab();
  // The kind link of the login form.
  void toggleLoginType();
  // "Try another login method" of the verification form; kind and texts stay.
  void tryAnotherLoginMethod();
  // The close icon: calls onClose the first time only.
  void pressClose();

  // The errors of the current form's inputs (none: the form may be sent).
  [[nodiscard]] QMap<QString, QString> validate() const;

  // The login or send-code button: validates, then signs in with the password (login) or
  // asks for a code (registration).
  [[nodiscard]] QCoro::Task<> doSmsRequest(zym::ZymLoginType kind, QString password);
  // The confirm button: validates, then checks the code and sets the new password.
  [[nodiscard]] QCoro::Task<> setNewPassword(zym::ZymLoginType kind, QString newPassword,
                                             QString code);

  // The answer of a code request or password sign-in, judged by the state it was sent in.
  void checkRequestSMSanswer(const zym::ZymLoginResponse& answer, const SentIn& sentIn);
  void checkRequestNewPasswordanswer(const zym::ZymLoginResponse& answer);
  // A social sign-in (the social row) reported success: hand over at once.
  void socialSignInSucceeded() { handOver(); }

 signals:
  // State, kind or a flag changed: the card is built again.
  void changed();
  void busyChanged();
  void errorsChanged();
  void strengthChanged();

 private:
  void setErrors(QMap<QString, QString> errors);
  void showErrorOfCode(std::int64_t code);
  void scheduleHandOver();
  void handOver();

  Services services_;
  ZymLoginState state_ = ZymLoginState::login;
  zym::ZymLoginType loginType_ = zym::ZymLoginType::email;
  QString phone_;
  QString email_;
  QString password_;
  QString code_;
  QString newPassword_;
  QString newPasswordRepeat_;
  QString verificationLogin_;
  zym::ZymLoginType verificationKind_ = zym::ZymLoginType::email;
  bool loginSuccessful_ = false;
  bool handOverScheduled_ = false;
  bool handedOver_ = false;
  bool closing_ = false;
  std::optional<PasswordStrength> strength_;
  bool codeRequestRunning_ = false;
  bool newPasswordRunning_ = false;
  QMap<QString, QString> errors_;
};

}  // namespace login
