#pragma once

#include "login/login_form_state.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace zym {
class ZymDataProvider;
}

namespace login {

class OneTimeCodeInput;
class PasswordStrengthIndicator;

// The sign-in card over a LoginFormState: tabs, the form of the current state, the social
// row under the login and registration forms, and the success card. The card is built
// again whenever the state, the kind or a flag changes; every input starts from the stored
// text and carries its fixed key as its object name. A button is disabled while its request
// runs.
class LoginWidgetNew final : public QWidget {
  Q_OBJECT

 public:
  using ParamsFunction = std::function<std::shared_ptr<const ZymLoginParams>()>;

  // `rememberMe` (may be null) is shown in the login form; the widget takes it over.
  LoginWidgetNew(LoginFormState::Services services, QString initialEmail, QWidget* rememberMe,
                 QWidget* parent = nullptr);
  // Services over the provider: the e-mail-checked code request and the code check.
  [[nodiscard]] static LoginFormState::Services providerServices(
      std::shared_ptr<zym::ZymDataProvider> provider, ParamsFunction params);

  [[nodiscard]] LoginFormState& state() { return *state_; }
  // The social sign-in buttons, shown under a divider below the login and registration
  // forms; the widget takes it over. Null removes it.
  void setSocialRow(QWidget* row);
  [[nodiscard]] QWidget* socialRow() const { return socialRow_; }

 private:
  void rebuild();
  [[nodiscard]] QWidget* buildSuccessCard();
  [[nodiscard]] QWidget* buildAuthCard();
  [[nodiscard]] QWidget* buildTabs();
  [[nodiscard]] QWidget* buildLoginForm();
  [[nodiscard]] QWidget* buildRegistrationForm();
  [[nodiscard]] QWidget* buildVerificationForm();
  [[nodiscard]] QLineEdit* addInput(QVBoxLayout* layout, const QString& key, const QString& hint,
                                    const QString& text, bool password);
  [[nodiscard]] QPushButton* addPrimaryButton(QVBoxLayout* layout, const QString& text);
  void showErrors();
  void updateBusy();
  // Takes the shared children (remember-me box, social row) out of the card that goes.
  void rescueSharedChildren();

  std::unique_ptr<LoginFormState> state_;
  std::shared_ptr<const ZymLoginParams> params_;
  QVBoxLayout* layout_;
  QPointer<QWidget> card_;
  QPointer<QWidget> rememberMe_;
  QPointer<QWidget> socialRow_;
  QMap<QString, QPointer<QLabel>> errorLabels_;
  QPointer<OneTimeCodeInput> codeInput_;
  QPointer<PasswordStrengthIndicator> strength_;
  QPointer<QPushButton> requestButton_;
  QPointer<QPushButton> confirmButton_;
};

}  // namespace login
