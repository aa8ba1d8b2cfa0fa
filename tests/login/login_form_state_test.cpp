// The sign-in form's state machine: validation, the answers judged by the state they were
// sent in, busy requests, hand-over.
#include "login/login_form_state.h"
#include "l10n/app_language.h"
#include "login/login_params.h"
#include "login/zym_login_localizations.h"
#include "platform/reactive/completer.h"
#include "platform/routing/snack_bar_message.h"
#include "platform/runtime/fire_and_forget.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using login::LoginFormState;
using login::ZymLoginState;
using zym::ZymLoginResponse;
using zym::ZymLoginType;
using Answer = std::optional<ZymLoginResponse>;  // none: the call fails

struct PendingCall {
  QStringList arguments;
  reactive::Completer<Answer> answer;
};

QCoro::Task<ZymLoginResponse> answerLater(std::shared_ptr<PendingCall> call) {
  const Answer answer = co_await call->answer;
  if (!answer) {
    throw std::runtime_error("connection refused");
  }
  co_return *answer;
}

ZymLoginResponse answerWith(std::int64_t code, double secondsBeforeRepeat = 0) {
  ZymLoginResponse answer;
  answer.errorCode = code;
  answer.isError = code != 0;
  answer.secondsBeforeRepeat = secondsBeforeRepeat;
  return answer;
}

class LoginFormStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    l10n::AppLanguage::reset();
    previousDisplay_ =
        std::exchange(login::ZymLoginParams::errorDisplay(),
                      [this](const routing::SnackBarMessage& message) { shown << message.text; });
    params = std::make_shared<login::LoginParams>();
    params->onLogin = [this] { events << "onLogin"; };
    state = makeState();
  }
  void TearDown() override {
    state.reset();
    login::ZymLoginParams::errorDisplay() = previousDisplay_;
  }

  std::unique_ptr<LoginFormState> makeState() {
    LoginFormState::Services services;
    services.phoneLoginPassword = [this](ZymLoginType kind, QString login, QString password) {
      auto call = std::make_shared<PendingCall>();
      call->arguments = {kind == ZymLoginType::email ? "email" : "phone", login, password};
      passwordCalls.push_back(call);
      return answerLater(call);
    };
    services.phoneLogin = [this](QString newPassword, QString login, QString code) {
      auto call = std::make_shared<PendingCall>();
      call->arguments = {newPassword, login, code};
      codeCalls.push_back(call);
      return answerLater(call);
    };
    services.params = [this] { return std::shared_ptr<const login::ZymLoginParams>(params); };
    services.goHome = [this] { events << "home"; };
    return std::make_unique<LoginFormState>(std::move(services), "coach@example.com");
  }

  // Presses the state's request button; the call stays open until answered.
  void press() {
    runtime::fireAndForget(state->doSmsRequest(state->loginType(), state->password()));
  }
  void answer(const std::shared_ptr<PendingCall>& call, Answer value) {
    call->answer.complete(std::move(value));
    ASSERT_TRUE(testsupport::waitUntil([this] {
      return !state || (!state->codeRequestRunning() && !state->newPasswordRunning());
    }));
  }
  // Brings the state to verification through an accepted code request.
  void toVerification() {
    state->showRegistrationTab();
    press();
    answer(passwordCalls.back(), answerWith(0));
    ASSERT_EQ(state->state(), ZymLoginState::verification);
  }

  std::shared_ptr<login::LoginParams> params;
  std::unique_ptr<LoginFormState> state;
  std::vector<std::shared_ptr<PendingCall>> passwordCalls;
  std::vector<std::shared_ptr<PendingCall>> codeCalls;
  QStringList shown;
  QStringList events;

 private:
  login::ZymLoginParams::ErrorDisplay previousDisplay_;
};

TEST_F(LoginFormStateTest, ANewFormShowsTheEmailLoginWithThePrefill) {
  EXPECT_EQ(state->state(), ZymLoginState::login);
  EXPECT_EQ(state->loginType(), ZymLoginType::email);
  EXPECT_EQ(state->email(), "coach@example.com");
  EXPECT_FALSE(state->strength().has_value());
  EXPECT_FALSE(state->loginSuccessful());
}

TEST_F(LoginFormStateTest, AnswersAreJudgedByTheStateTheyWereSentIn) {
  struct Case {
    const char* name;
    ZymLoginState sentIn;
    ZymLoginState switchedTo;  // where the user went while the request ran
    ZymLoginResponse answer;
    ZymLoginState expectedState;
    bool signedIn;
    QString message;
  };
  const QString tooSoon = login::LoginParams::errorMessage(40201);
  const std::vector<Case> cases = {
      {"code sent", ZymLoginState::registration, ZymLoginState::login, answerWith(0),
       ZymLoginState::verification, false, ""},
      {"code sent, stays", ZymLoginState::registration, ZymLoginState::registration, answerWith(0),
       ZymLoginState::verification, false, ""},
      {"asked too soon", ZymLoginState::registration, ZymLoginState::registration,
       answerWith(40201, 60), ZymLoginState::verification, false, tooSoon},
      {"code pending", ZymLoginState::registration, ZymLoginState::registration,
       answerWith(40300, 30), ZymLoginState::verification, false, ""},
      {"40300 without a wait", ZymLoginState::registration, ZymLoginState::registration,
       answerWith(40300, 0), ZymLoginState::registration, false,
       login::LoginParams::errorMessage(40300)},
      {"refused e-mail", ZymLoginState::registration, ZymLoginState::login, answerWith(-3175),
       ZymLoginState::login, false, "Enter a valid e-mail"},
      {"signed in", ZymLoginState::login, ZymLoginState::login, answerWith(0), ZymLoginState::login,
       true, ""},
      {"signed in, switched away", ZymLoginState::login, ZymLoginState::registration, answerWith(0),
       ZymLoginState::registration, true, ""},
      // No token came with it: not a sign-in.
      {"password with 40201", ZymLoginState::login, ZymLoginState::login, answerWith(40201),
       ZymLoginState::login, false, tooSoon},
      {"wrong password", ZymLoginState::login, ZymLoginState::registration, answerWith(40304),
       ZymLoginState::registration, false, login::LoginParams::errorMessage(40304)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state = makeState();
    shown.clear();
    events.clear();
    if (c.sentIn == ZymLoginState::registration) {
      state->showRegistrationTab();
    } else {
      state->setPassword("secret");
    }
    press();
    ASSERT_TRUE(state->codeRequestRunning());
    const QStringList sent = passwordCalls.back()->arguments;
    EXPECT_EQ(sent, (QStringList{"email", "coach@example.com",
                                 c.sentIn == ZymLoginState::login ? "secret" : ""}));
    if (c.switchedTo == ZymLoginState::login) {
      state->showLoginTab();
    } else {
      state->showRegistrationTab();
    }
    answer(passwordCalls.back(), c.answer);
    EXPECT_EQ(state->state(), c.expectedState);
    EXPECT_EQ(state->loginSuccessful(), c.signedIn);
    EXPECT_EQ(shown, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    if (c.expectedState == ZymLoginState::verification) {
      EXPECT_EQ(state->verificationLogin(), "coach@example.com");
    }
    // A sign-in hands over once, after the success card had its moment.
    EXPECT_TRUE(events.isEmpty());
    if (c.signedIn) {
      EXPECT_TRUE(state->handOverScheduled());
      ASSERT_TRUE(testsupport::waitUntil([this] { return !events.isEmpty(); }));
      testsupport::spinFor(std::chrono::milliseconds(50));
      EXPECT_EQ(events, QStringList{"onLogin"});
    }
  }
}

TEST_F(LoginFormStateTest, InvalidInputsSendNothing) {
  const login::ZymLoginLocalizations texts = login::ZymLoginLocalizations::current();
  press();
  EXPECT_EQ(state->errors().value(login::LoginInputKey::loginPassword), texts.passwordRequired);
  state->toggleLoginType();
  state->setPassword("secret");
  for (const char* phone : {"+7 999 123", "+0 123 456 78 90", "12"}) {
    state->setPhone(phone);
    press();
    EXPECT_EQ(state->errors().value(login::LoginInputKey::loginPhone), params->invalidPhoneText)
        << phone;
  }
  EXPECT_TRUE(passwordCalls.empty());
  state->setPhone("79991234567");
  EXPECT_EQ(state->phone(), "+7 (999) 123-45-67");
  press();
  EXPECT_TRUE(state->errors().isEmpty());
  ASSERT_EQ(passwordCalls.size(), 1u);
  EXPECT_EQ(passwordCalls[0]->arguments, (QStringList{"phone", "+7 (999) 123-45-67", "secret"}));
  answer(passwordCalls[0], answerWith(40304));
}

TEST_F(LoginFormStateTest, TheVerificationFormNeedsACodeAndTwoEqualStrongPasswords) {
  toVerification();
  const login::ZymLoginLocalizations texts = login::ZymLoginLocalizations::current();
  struct Case {
    const char* code;
    const char* first;
    const char* repeat;
    QString codeError;
    QString firstError;
    QString repeatError;
  };
  const QString weak = l10n::AppLanguage::current().login_password_too_weak();
  const std::vector<Case> cases = {
      // Two empty passwords never count as matching.
      {"123456", "", "", "", texts.passwordRequired, texts.passwordRequired},
      {"12345", "Abcdefg1", "Abcdefg1", texts.enterConfirmationCode, "", ""},
      {"123456", "abc", "abc", "", weak, ""},
      {"123456", "Abcdefg1", "Abcdefg2", "", "", texts.passwordsMismatch},
  };
  for (const Case& c : cases) {
    state->setCode(c.code);
    state->setNewPasswordText(c.first);
    state->setNewPasswordRepeatText(c.repeat);
    runtime::fireAndForget(state->setNewPassword(ZymLoginType::email, c.first, state->code()));
    const auto& errors = state->errors();
    EXPECT_EQ(errors.value(login::LoginInputKey::verificationCode), c.codeError) << c.code;
    EXPECT_EQ(errors.value(login::LoginInputKey::newPassword), c.firstError) << c.first;
    EXPECT_EQ(errors.value(login::LoginInputKey::newPasswordRepeat), c.repeatError) << c.repeat;
  }
  EXPECT_TRUE(codeCalls.empty());
}

TEST_F(LoginFormStateTest, AVerifiedCodeHandsOverAtOnceToOnLoginOrHome) {
  for (const bool withCallback : {true, false}) {
    SCOPED_TRACE(withCallback);
    if (!withCallback) params->onLogin = nullptr;
    state = makeState();
    events.clear();
    toVerification();
    state->setCode("12-34-56");
    state->setNewPasswordText("Abcdefg1");
    state->setNewPasswordRepeatText("Abcdefg1");
    // The address typed since does not move the code.
    state->setEmail("other@example.com");
    runtime::fireAndForget(state->setNewPassword(ZymLoginType::email, "Abcdefg1", state->code()));
    ASSERT_FALSE(codeCalls.empty());
    EXPECT_EQ(codeCalls.back()->arguments,
              (QStringList{"Abcdefg1", "coach@example.com", "123456"}));
    answer(codeCalls.back(), answerWith(40303));
    EXPECT_EQ(shown.last(), "Wrong confirmation code");
    EXPECT_TRUE(events.isEmpty());
    runtime::fireAndForget(state->setNewPassword(ZymLoginType::email, "Abcdefg1", state->code()));
    answer(codeCalls.back(), answerWith(0));
    EXPECT_EQ(events, QStringList{withCallback ? "onLogin" : "home"});
  }
}

TEST_F(LoginFormStateTest, APressWhileItsRequestRunsSendsNothingMore) {
  state->setPassword("secret");
  press();
  press();
  EXPECT_EQ(passwordCalls.size(), 1u);
  EXPECT_TRUE(state->codeRequestRunning());
  answer(passwordCalls[0], std::nullopt);
  EXPECT_FALSE(state->codeRequestRunning());
  EXPECT_EQ(shown, QStringList{"Check your internet connection"});
  press();
  EXPECT_EQ(passwordCalls.size(), 2u);
  answer(passwordCalls[1], answerWith(40304));
}

TEST_F(LoginFormStateTest, AnAnswerAfterTheFormLeftIsDropped) {
  state->setPassword("secret");
  press();
  auto call = passwordCalls[0];
  state.reset();
  call->answer.complete(answerWith(0));
  testsupport::spinFor(std::chrono::milliseconds(600));
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(LoginFormStateTest, SwitchesKeepTheTextsAndTheForgotLinkTurnsPhoneIntoEmail) {
  state->toggleLoginType();
  state->setPhone("+60 12-345 6789");
  state->setPassword("secret");
  state->showRegistrationTab();  // the forgotten-password link does the same
  EXPECT_EQ(state->state(), ZymLoginState::registration);
  EXPECT_EQ(state->loginType(), ZymLoginType::email);
  state->toggleLoginType();  // only the login form has the kind link
  EXPECT_EQ(state->loginType(), ZymLoginType::email);
  state->showLoginTab();
  EXPECT_EQ(state->phone(), "+60 12-345 6789");
  EXPECT_TRUE(state->password().isEmpty());
}

TEST_F(LoginFormStateTest, ASocialSignInHandsOverAtOnceAndOnlyOnce) {
  state->socialSignInSucceeded();
  state->socialSignInSucceeded();
  EXPECT_EQ(events, QStringList{"onLogin"});
}

TEST_F(LoginFormStateTest, CloseCallsOnCloseOnce) {
  int closed = 0;
  params->onClose = [&closed] { ++closed; };
  state->pressClose();
  state->pressClose();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(state->closing());
}

TEST_F(LoginFormStateTest, StrengthIsNoneUntilTheFirstChange) {
  toVerification();
  EXPECT_FALSE(state->strength().has_value());
  state->setNewPasswordText("Abcdefghij1!");
  EXPECT_EQ(state->strength(), login::PasswordStrength::veryStrong);
  state->setNewPasswordText("");
  EXPECT_EQ(state->strength(), login::PasswordStrength::veryWeak);
}

}  // namespace
