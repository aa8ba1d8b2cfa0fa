#pragma once

#include "controls/control_options.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>

namespace routing {
struct SnackBarMessage;
}

namespace login {

// The sign-in form's configuration: every caption, hint and message, two colours, the
// title style, the wording of error codes, and the caller's callbacks. The defaults are the
// English texts.
struct ZymLoginParams {
  virtual ~ZymLoginParams() = default;

  QString confirmButtonText = QStringLiteral("Confirm");
  QString verificationCodePrompt = QStringLiteral("Enter verification code");
  QString loginTitle = QStringLiteral("Login");
  QString registrationTitle = QStringLiteral("Registration");
  QString phoneLabel = QStringLiteral("Phone");
  QString emailLabel = QStringLiteral("E-mail");
  QString sendCodeButtonText = QStringLiteral("Send Code");
  QString loginSuccessText = QStringLiteral("Successful Login");
  QString invalidPhoneText = QStringLiteral("Enter a valid phone number");
  QString noConnectionText = QStringLiteral("Check your internet connection");
  QString codeLabel = QStringLiteral("Code");
  QString passwordHint = QStringLiteral("Enter your password");
  QString newPasswordHint = QStringLiteral("Enter new password");
  QString repeatPasswordHint = QStringLiteral("Reenter your password");
  QString rememberMeText = QStringLiteral("Remember me");

  // Card titles and prompts: the theme's text colour, 20 px, weight 500, "Roboto".
  zym::ZymTextStyle titleStyle = defaultTitleStyle();
  // The sign-in card and the success card.
  QColor secondaryColor = zym::ControlOptions::instance().colorSecondary;
  // Fill of every input: dark blue 0x02365C at opacity 0.1.
  QColor fieldFillColor = QColor(0x02, 0x36, 0x5C, 26);

  // The message of a sign-in error code, possibly empty (nothing is shown then).
  std::function<QString(std::int64_t code)> errorTextFunction;
  // The caller's callbacks; unset: the close button is hidden, and a successful sign-in
  // returns to the root route.
  std::function<void()> onClose;
  std::function<void()> onLogin;

  [[nodiscard]] static zym::ZymTextStyle defaultTitleStyle();

  // Shows a non-empty text as an error snack bar for 5 s; an empty text shows nothing.
  static void showError(const QString& text);
  // Where showError sends its snack bar (by default the sign-in snack bar service over the
  // active navigator); replaced by tests and by a host with a snack bar service of its own.
  using ErrorDisplay = std::function<void(const routing::SnackBarMessage& message)>;
  static ErrorDisplay& errorDisplay();
};

// The application's sign-in parameters in the language current when it is built, with the
// close and sign-in callbacks the central controller holds (none without a controller).
struct LoginParams : ZymLoginParams {
  LoginParams();

  // The message of an error code in the current language: empty for 0, the server's codes
  // 40101 to 40306 and the client's -3175 by their texts, any other code the generic text
  // followed by the code.
  [[nodiscard]] static QString errorMessage(std::int64_t code);
};

}  // namespace login
