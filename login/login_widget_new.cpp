#include "login/login_widget_new.h"

#include "controls/control_options.h"
#include "controls/zym_colors.h"
#include "data_framework/provider/zym_data_provider.h"
#include "login/email_code_validation.h"
#include "login/login_params.h"
#include "login/one_time_code_input.h"
#include "login/password_strength.h"
#include "login/zym_login_localizations.h"
#include "platform/runtime/fire_and_forget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace login {
namespace {

constexpr int kCardWidth = 345;

QPushButton* linkButton(const QString& text, QWidget* parent) {
  auto* link = new QPushButton(text, parent);
  link->setFlat(true);
  link->setCursor(Qt::PointingHandCursor);
  link->setStyleSheet(QStringLiteral(
      "QPushButton { border: none; text-align: right; } QPushButton:hover { text-decoration: "
      "underline; }"));
  return link;
}

}  // namespace

LoginFormState::Services LoginWidgetNew::providerServices(
    std::shared_ptr<zym::ZymDataProvider> provider, ParamsFunction params) {
  LoginFormState::Services services;
  services.phoneLoginPassword = [provider](zym::ZymLoginType kind, QString login,
                                           QString password) {
    return phoneLoginPasswordChecked(provider, kind, std::move(login), std::move(password));
  };
  services.phoneLogin = [provider](QString newPassword, QString login, QString code) {
    return provider->phoneLogin(std::move(newPassword), std::move(login), std::move(code));
  };
  services.params = std::move(params);
  return services;
}

LoginWidgetNew::LoginWidgetNew(LoginFormState::Services services, QString initialEmail,
                               QWidget* rememberMe, QWidget* parent)
    : QWidget(parent),
      state_(std::make_unique<LoginFormState>(std::move(services), std::move(initialEmail))),
      layout_(new QVBoxLayout(this)),
      rememberMe_(rememberMe) {
  setObjectName(QStringLiteral("zymLogin"));
  layout_->setContentsMargins(0, 0, 0, 0);
  params_ = state_->params();
  if (rememberMe_) {
    rememberMe_->setParent(this);
    rememberMe_->hide();
  }
  connect(state_.get(), &LoginFormState::changed, this, &LoginWidgetNew::rebuild);
  connect(state_.get(), &LoginFormState::errorsChanged, this, &LoginWidgetNew::showErrors);
  connect(state_.get(), &LoginFormState::busyChanged, this, &LoginWidgetNew::updateBusy);
  connect(state_.get(), &LoginFormState::strengthChanged, this, [this] {
    if (strength_) strength_->setStrength(state_->strength());
  });
  rebuild();
}

void LoginWidgetNew::setSocialRow(QWidget* row) {
  if (socialRow_ && socialRow_ != row) {
    socialRow_->deleteLater();
  }
  socialRow_ = row;
  if (socialRow_) {
    socialRow_->setParent(this);
    socialRow_->hide();
  }
  rebuild();
}

void LoginWidgetNew::rescueSharedChildren() {
  for (QWidget* shared : {rememberMe_.data(), socialRow_.data()}) {
    if (shared) {
      shared->hide();
      shared->setParent(this);
    }
  }
}

void LoginWidgetNew::rebuild() {
  rescueSharedChildren();
  if (card_) {
    // Later: the press that asked for the rebuild may still be running in this card.
    card_->hide();
    card_->deleteLater();
  }
  errorLabels_.clear();
  params_ = state_->params();
  card_ = state_->loginSuccessful() ? buildSuccessCard() : buildAuthCard();
  layout_->addWidget(card_, 0, Qt::AlignHCenter);
  // Now, not on the next turn of the event loop as the layout would.
  card_->show();
  updateBusy();
  showErrors();
}

QWidget* LoginWidgetNew::buildSuccessCard() {
  auto* card = new QFrame(this);
  card->setObjectName(QStringLiteral("zymLogin.success"));
  card->setMaximumWidth(250);
  card->setStyleSheet(QStringLiteral("QFrame#zymLogin\\.success { background: %1; border-radius: "
                                     "20px; }")
                          .arg(zym::colorToCssRgba(params_->secondaryColor)));
  auto* column = new QVBoxLayout(card);
  auto* text = new QLabel(params_->loginSuccessText, card);
  text->setObjectName(QStringLiteral("zymLogin.successText"));
  text->setAlignment(Qt::AlignCenter);
  text->setFont(params_->titleStyle.font);
  column->addWidget(text);
  return card;
}

QWidget* LoginWidgetNew::buildAuthCard() {
  const zym::ControlOptions& theme = zym::ControlOptions::instance();
  auto* card = new QFrame(this);
  card->setObjectName(QStringLiteral("zymLogin.card"));
  card->setFixedWidth(kCardWidth);
  QColor border = theme.colorTertiary;
  border.setAlpha(120);
  card->setStyleSheet(
      QStringLiteral("QFrame#zymLogin\\.card { background: %1; border-radius: 20px; border: 1px "
                     "solid %2; } QLineEdit { background: %3; border-radius: 8px; padding: 6px; }")
          .arg(zym::colorToCssRgba(params_->secondaryColor), zym::colorToCssRgba(border),
               zym::colorToCssRgba(params_->fieldFillColor)));
  auto* column = new QVBoxLayout(card);
  if (params_->onClose) {
    auto* close = new QToolButton(card);
    close->setObjectName(QStringLiteral("zymLogin.close"));
    close->setText(QStringLiteral("\u2715"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] { state_->pressClose(); });
    column->addWidget(close, 0, Qt::AlignRight);
  }
  if (state_->state() != ZymLoginState::verification) {
    column->addWidget(buildTabs());
  }
  switch (state_->state()) {
    case ZymLoginState::login:
      column->addWidget(buildLoginForm());
      break;
    case ZymLoginState::registration:
      column->addWidget(buildRegistrationForm());
      break;
    case ZymLoginState::verification:
      column->addWidget(buildVerificationForm());
      break;
  }
  if (socialRow_ && state_->state() != ZymLoginState::verification) {
    auto* divider = new QFrame(card);
    divider->setObjectName(QStringLiteral("zymLogin.socialDivider"));
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    socialRow_->setParent(card);
    socialRow_->setMaximumWidth(400);
    column->addWidget(socialRow_, 0, Qt::AlignHCenter);
    socialRow_->show();
  }
  return card;
}

QWidget* LoginWidgetNew::buildTabs() {
  const zym::ControlOptions& theme = zym::ControlOptions::instance();
  auto* tabs = new QWidget();
  auto* row = new QHBoxLayout(tabs);
  row->setContentsMargins(0, 0, 0, 0);
  const auto addTab = [&](const QString& name, const QString& title, bool selected,
                          std::function<void()> press) {
    auto* tab = new QPushButton(title.toUpper(), tabs);
    tab->setObjectName(name);
    tab->setCheckable(true);
    tab->setChecked(selected);
    tab->setStyleSheet(
        QStringLiteral("QPushButton { font-weight: bold; letter-spacing: 0.5px; background: %1; "
                       "color: %2; border: none; padding: 8px; }")
            .arg(selected ? theme.colorPrimary.name() : theme.colorSecondary.name(),
                 selected ? QStringLiteral("black") : theme.colorTertiary.name()));
    connect(tab, &QPushButton::clicked, this, std::move(press));
    row->addWidget(tab);
  };
  const bool login = state_->state() == ZymLoginState::login;
  addTab(QStringLiteral("zymLogin.tab.login"), params_->loginTitle, login,
         [this] { state_->showLoginTab(); });
  addTab(QStringLiteral("zymLogin.tab.registration"), params_->registrationTitle, !login,
         [this] { state_->showRegistrationTab(); });
  return tabs;
}

QLineEdit* LoginWidgetNew::addInput(QVBoxLayout* layout, const QString& key, const QString& hint,
                                    const QString& text, bool password) {
  auto* input = new QLineEdit(text);
  input->setObjectName(key);
  input->setPlaceholderText(hint);
  if (password) {
    // Hidden until its eye button shows it.
    input->setEchoMode(QLineEdit::Password);
    auto* row = new QHBoxLayout();
    row->addWidget(input, 1);
    auto* eye = new QToolButton();
    eye->setObjectName(key + QStringLiteral(".eye"));
    eye->setText(QStringLiteral("\U0001F441"));
    eye->setCheckable(true);
    connect(eye, &QToolButton::toggled, input, [input](bool shown) {
      input->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    row->addWidget(eye);
    layout->addLayout(row);
  } else {
    layout->addWidget(input);
  }
  auto* error = new QLabel();
  error->setObjectName(key + QStringLiteral(".error"));
  error->setStyleSheet(QStringLiteral("font-size: 12px; color: #D32F2F;"));
  error->setWordWrap(true);
  error->hide();
  layout->addWidget(error);
  errorLabels_.insert(key, error);
  return input;
}

QPushButton* LoginWidgetNew::addPrimaryButton(QVBoxLayout* layout, const QString& text) {
  const zym::ControlOptions& theme = zym::ControlOptions::instance();
  auto* button = new QPushButton(text.toUpper());
  button->setObjectName(QStringLiteral("zymLogin.primary"));
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: black; font-weight: bold; padding: "
                     "10px; border-radius: 8px; } QPushButton:disabled { color: gray; }")
          .arg(theme.colorPrimary.name()));
  layout->addWidget(button);
  return button;
}

QWidget* LoginWidgetNew::buildLoginForm() {
  const ZymLoginLocalizations texts = ZymLoginLocalizations::current();
  auto* form = new QWidget();
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  const bool phone = state_->loginType() == zym::ZymLoginType::phone;

  auto* heading = new QHBoxLayout();
  auto* label = new QLabel(phone ? params_->phoneLabel : params_->emailLabel);
  label->setObjectName(QStringLiteral("zymLogin.kindLabel"));
  heading->addWidget(label);
  heading->addStretch(1);
  auto* toggle = linkButton(phone ? params_->emailLabel : params_->phoneLabel, form);
  toggle->setObjectName(QStringLiteral("zymLogin.kindToggle"));
  connect(toggle, &QPushButton::clicked, this, [this] { state_->toggleLoginType(); });
  heading->addWidget(toggle);
  column->addLayout(heading);

  if (phone) {
    QLineEdit* input =
        addInput(column, LoginInputKey::loginPhone, params_->phoneLabel, state_->phone(), false);
    input->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    connect(input, &QLineEdit::textEdited, this, [this, input](const QString& text) {
      state_->setPhone(text);
      if (input->text() != state_->phone()) {
        input->setText(state_->phone());
      }
    });
  } else {
    QLineEdit* input =
        addInput(column, LoginInputKey::loginEmail, params_->emailLabel, state_->email(), false);
    input->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    connect(input, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_->setEmail(text); });
  }
  QLineEdit* password = addInput(column, LoginInputKey::loginPassword, params_->passwordHint,
                                 state_->password(), true);
  connect(password, &QLineEdit::textEdited, this,
          [this](const QString& text) { state_->setPassword(text); });

  auto* forgot =
      linkButton(texts.forgotPassword + QStringLiteral(" / ") + params_->registrationTitle, form);
  forgot->setObjectName(QStringLiteral("zymLogin.forgotPassword"));
  connect(forgot, &QPushButton::clicked, this, [this] { state_->showRegistrationTab(); });
  column->addWidget(forgot, 0, Qt::AlignRight);
  if (rememberMe_) {
    column->addSpacing(8);
    rememberMe_->setParent(form);
    column->addWidget(rememberMe_);
    rememberMe_->show();
  }
  requestButton_ = addPrimaryButton(column, params_->loginTitle);
  connect(requestButton_, &QPushButton::clicked, this, [this] {
    runtime::fireAndForget(state_->doSmsRequest(state_->loginType(), state_->password()));
  });
  return form;
}

QWidget* LoginWidgetNew::buildRegistrationForm() {
  auto* form = new QWidget();
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  QLineEdit* input = addInput(column, LoginInputKey::registrationEmail, params_->emailLabel,
                              state_->email(), false);
  input->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  connect(input, &QLineEdit::textEdited, this,
          [this](const QString& text) { state_->setEmail(text); });
  requestButton_ = addPrimaryButton(column, params_->sendCodeButtonText);
  connect(requestButton_, &QPushButton::clicked, this,
          [this] { runtime::fireAndForget(state_->doSmsRequest(state_->loginType(), QString())); });
  return form;
}

QWidget* LoginWidgetNew::buildVerificationForm() {
  const ZymLoginLocalizations texts = ZymLoginLocalizations::current();
  auto* form = new QWidget();
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  auto* prompt = new QLabel(params_->verificationCodePrompt);
  prompt->setFont(params_->titleStyle.font);
  column->addWidget(prompt);

  codeInput_ = new OneTimeCodeInput();
  codeInput_->setObjectName(LoginInputKey::verificationCode);
  codeInput_->setToolTip(params_->codeLabel);
  codeInput_->setText(state_->code());
  connect(codeInput_, &OneTimeCodeInput::textChanged, this,
          [this](const QString& code) { state_->setCode(code); });
  column->addWidget(codeInput_);

  const bool byPhone = state_->verificationKind() == zym::ZymLoginType::phone;
  auto* sentTo = new QLabel((byPhone ? texts.codeSentBySms : texts.codeSentByEmail) +
                            state_->verificationLogin());
  sentTo->setObjectName(QStringLiteral("zymLogin.codeSentTo"));
  sentTo->setWordWrap(true);
  column->addWidget(sentTo);

  column->addWidget(new QLabel(params_->newPasswordHint));
  QLineEdit* first = addInput(column, LoginInputKey::newPassword, params_->newPasswordHint,
                              state_->newPassword(), true);
  connect(first, &QLineEdit::textEdited, this,
          [this](const QString& text) { state_->setNewPasswordText(text); });
  QLineEdit* repeat = addInput(column, LoginInputKey::newPasswordRepeat,
                               params_->repeatPasswordHint, state_->newPasswordRepeat(), true);
  connect(repeat, &QLineEdit::textEdited, this,
          [this](const QString& text) { state_->setNewPasswordRepeatText(text); });
  strength_ = new PasswordStrengthIndicator(texts.passwordIsEmpty);
  strength_->setObjectName(QStringLiteral("zymLogin.strength"));
  strength_->setStrength(state_->strength());
  column->addWidget(strength_);

  auto* other = linkButton(texts.tryAnotherLoginMethod, form);
  other->setObjectName(QStringLiteral("zymLogin.tryAnother"));
  connect(other, &QPushButton::clicked, this, [this] { state_->tryAnotherLoginMethod(); });
  column->addWidget(other, 0, Qt::AlignLeft);
  confirmButton_ = addPrimaryButton(column, params_->confirmButtonText);
  connect(confirmButton_, &QPushButton::clicked, this, [this] {
    runtime::fireAndForget(
        state_->setNewPassword(state_->verificationKind(), state_->newPassword(), state_->code()));
  });
  return form;
}

void LoginWidgetNew::showErrors() {
  const QMap<QString, QString>& errors = state_->errors();
  for (auto it = errorLabels_.cbegin(); it != errorLabels_.cend(); ++it) {
    if (!it.value()) continue;
    const QString error = errors.value(it.key());
    it.value()->setText(error);
    it.value()->setVisible(!error.isEmpty());
  }
  if (codeInput_) {
    codeInput_->setError(errors.value(LoginInputKey::verificationCode));
  }
}

void LoginWidgetNew::updateBusy() {
  if (requestButton_) requestButton_->setEnabled(!state_->codeRequestRunning());
  if (confirmButton_) confirmButton_->setEnabled(!state_->newPasswordRunning());
}

}  // namespace login
