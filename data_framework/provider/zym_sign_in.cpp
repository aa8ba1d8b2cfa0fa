// Sign-in by phone or e-mail (code or password), the steps of social sign-in, the start-up
// token steps and sign-out. Neither codes, passwords, tokens nor social payloads reach the log.
#include "data_framework/provider/zym_sign_in.h"

#include "data_framework/provider/zym_auth_controller.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/provider/zym_login_model.h"
#include "data_framework/provider/zym_token_store.h"
#include "data_framework/transport/zym_api_exception.h"
#include "platform/http/http_failure.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/fire_and_forget.h"

namespace zym {
namespace {

ZymLoginResponse failureAnswer(QString message, std::int64_t code) {
  return ZymLoginResponse::failure(std::move(message), code);
}

// Query maps are built outside coroutines: GCC 12 mishandles braced initialiser lists in
// coroutine bodies.
nlohmann::ordered_json singleQuery(const char* key, const QString& value) {
  nlohmann::ordered_json query = nlohmann::ordered_json::object();
  query[key] = value.toStdString();
  return query;
}

// Keeps the provider alive until the write has ended.
[[nodiscard]] QCoro::Task<> storeTokenQuietly(std::shared_ptr<ZymDataProvider> keepAlive,
                                              ZymTokenStore& tokens, QString token) {
  try {
    auto write = tokens.write(std::move(token));
    co_await std::move(write);
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] cannot store the sign-in token: ") +
                        QString::fromUtf8(e.what()));
  }
}

}  // namespace

ZymSignIn::ZymSignIn(ZymDataProvider& provider, ZymTokenStore& tokens)
    : provider_(&provider), tokens_(&tokens) {}

ZymOnRetry ZymSignIn::retryCallbackOf(const std::shared_ptr<ZymAuthController>& controller) {
  if (!controller) {
    return {};
  }
  return [controller](std::exception_ptr failure) { return controller->onRetry(failure); };
}

// --- the token of the session ---

QCoro::Task<> ZymSignIn::initialize() {
  if (initialized_) {
    co_return;
  }
  auto loading = provider_->loadServerAddress();
  co_await std::move(loading);
  auto reading = getCurrentServerToken();
  co_await std::move(reading);
  if (provider_->token().isEmpty()) {
    auto read = tokens_->read(tokens_->legacyKey());
    const std::optional<QString> old = co_await std::move(read);
    if (old) {
      provider_->setToken(*old);
    }
  }
  provider_->setIsAnonymous(provider_->token().isEmpty());
  provider_->setSaveToken(true);
  initialized_ = true;
}

QCoro::Task<> ZymSignIn::getCurrentServerToken() {
  provider_->setToken(QString());
  auto read = tokens_->read(tokens_->currentKey());
  const std::optional<QString> stored = co_await std::move(read);
  if (stored) {
    provider_->setToken(*stored);
    provider_->setIsAnonymous(stored->isEmpty());
  }
}

QCoro::Task<> ZymSignIn::saveCurrentServerToken() {
  if (provider_->token().isEmpty()) {
    co_return;
  }
  auto write = tokens_->write(provider_->token());
  co_await std::move(write);
}

QCoro::Task<> ZymSignIn::resetCurrentServerToken() {
  auto removing = tokens_->removeAll();
  co_await std::move(removing);
}

void ZymSignIn::notifyTokenChanged() {
  try {
    emit provider_->tokenChanges(provider_->token());
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] token listener failed: ") +
                        QString::fromUtf8(e.what()));
  }
}

QCoro::Task<> ZymSignIn::commitSignIn(ZymLoginResponse answer, TokenKeeping keeping) {
  const bool keep = keeping != TokenKeeping::none && !answer.isAnonymous && !answer.token.isEmpty();
  if (keep && keeping == TokenKeeping::beforeAdopting) {
    // A refusal of the store passes on before anything has changed.
    auto write = tokens_->write(answer.token);
    co_await std::move(write);
  }
  provider_->setToken(answer.token);
  provider_->setIsAnonymous(answer.isAnonymous);
  if (keep && keeping == TokenKeeping::afterAdopting) {
    startStoringToken(provider_->token());
  }
  notifyTokenChanged();
}

void ZymSignIn::startStoringToken(const QString& token) {
  std::shared_ptr<ZymDataProvider> keepAlive = provider_->weak_from_this().lock();
  if (!keepAlive) {
    runtime::debugPrint(
        QStringLiteral("[zym_data] the sign-in token is not stored: the provider is not shared"));
    return;
  }
  runtime::fireAndForget(storeTokenQuietly(std::move(keepAlive), *tokens_, token));
}

// --- start-up steps and sign-out ---

ZymBaseRequestOptions ZymSignIn::connectStepOptions(ZymOnRetry onRetry) const {
  ZymBaseRequestOptions options;
  options.timeout = provider_->timings().authRequestTimeout;
  options.autoRepeat = true;
  options.autoRepeatCount = provider_->activeConnects() > 0 ? 3 : 10;
  options.onRetry = std::move(onRetry);
  return options;
}

QCoro::Task<nlohmann::ordered_json> ZymSignIn::get(QString method, ZymBaseRequestOptions options) {
  auto call = provider_->baseRequest(method, QStringLiteral("GET"), provider_->authUrl(method),
                                     std::move(options));
  nlohmann::ordered_json answer = co_await std::move(call);
  co_return answer;
}

QCoro::Task<bool> ZymSignIn::checkToken(ZymOnRetry onRetry) {
  ZymBaseRequestOptions options = connectStepOptions(std::move(onRetry));
  options.headers = provider_->getAuthorizationHeader();
  options.params = singleQuery("firebaseToken", QString());
  auto call = get(QStringLiteral("CheckToken"), std::move(options));
  const nlohmann::ordered_json json = co_await std::move(call);
  const ZymLoginResponse answer = ZymLoginResponse::parse(json);
  if (answer.errorCode != 0 && answer.errorCode != 402) {
    throw ZymApiException(ZymApiError{.code = static_cast<int>(answer.errorCode)});
  }
  auto commit = commitSignIn(answer, TokenKeeping::none);  // checked, not stored again
  co_await std::move(commit);
  co_return true;
}

QCoro::Task<bool> ZymSignIn::anonymousLogin(ZymOnRetry onRetry) {
  auto call = get(QStringLiteral("AnonymousLogin"), connectStepOptions(std::move(onRetry)));
  const nlohmann::ordered_json json = co_await std::move(call);
  // The anonymous token is used as it comes and never stored.
  auto commit = commitSignIn(ZymLoginResponse::parse(json), TokenKeeping::none);
  co_await std::move(commit);
  co_return true;
}

QCoro::Task<int> ZymSignIn::setLocale(QString locale) {
  ZymBaseRequestOptions options;
  options.headers = provider_->getAuthorizationHeader();
  options.params = singleQuery("locale", locale);
  options.timeout = provider_->timings().authRequestTimeout;
  int result = 0;
  try {
    auto call = get(QStringLiteral("SetLocale"), std::move(options));
    const nlohmann::ordered_json json = co_await std::move(call);
    result = static_cast<int>(ZymLoginResponse::parse(json).errorCode);
  } catch (const ZymApiException&) {
    result = 0;
  }
  co_return result;
}

QCoro::Task<bool> ZymSignIn::logout(ZymOnRetry onRetry) {
  ZymBaseRequestOptions options;
  options.headers = provider_->getAuthorizationHeader();
  try {
    auto call = get(QStringLiteral("Logout"), std::move(options));
    co_await std::move(call);
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("ERROR logout: ") + QString::fromUtf8(e.what()));
  }
  auto resetting = resetCurrentServerToken();
  co_await std::move(resetting);
  if (!provider_->isAnonymous()) {
    provider_->setIsAnonymous(true);
    provider_->setToken(QString());
  }
  notifyTokenChanged();
  auto signIn = anonymousLogin(std::move(onRetry));
  co_await std::move(signIn);
  co_return true;
}

// --- sign-in methods ---

QCoro::Task<ZymLoginResponse> ZymSignIn::phoneLogin(CodeCheck request) {
  ZymLoginModel model;
  model.phoneNumber = request.phoneNumber;
  model.securityCode = request.securityCode;
  model.newPassword = request.newPassword;
  model.registerUser = true;
  ZymBaseRequestOptions options;
  options.headers = provider_->getAuthorizationHeader();
  options.params = model.toJson();
  bool failed = false;
  ZymLoginResponse answer;
  try {
    auto call = provider_->baseRequest(QStringLiteral("PhoneLogin"), QStringLiteral("POST"),
                                       provider_->authUrl(QStringLiteral("PhoneLogin")), options);
    const nlohmann::ordered_json json = co_await std::move(call);
    answer = ZymLoginResponse::parse(json);
  } catch (const std::exception&) {
    failed = true;
  }
  if (failed) {
    auto shown =
        ZymDataProvider::showError()(QStringLiteral("An error occurred. Please try again."));
    co_await std::move(shown);
    co_return failureAnswer(QString(), 500);
  }
  if (answer.errorCode == 0) {
    auto commit = commitSignIn(
        answer, provider_->saveToken() ? TokenKeeping::afterAdopting : TokenKeeping::none);
    co_await std::move(commit);
  } else {
    notifyTokenChanged();  // a refused code keeps the session, and says so
  }
  co_return answer;
}

QCoro::Task<ZymLoginResponse> ZymSignIn::phoneLoginPassword(PasswordSignIn request) {
  ZymLoginModel model;
  model.phoneNumber = request.phoneNumber;
  model.loginType = request.loginType;
  model.registerUser = request.password.isEmpty();
  model.securityCode = request.password.isEmpty() ? QStringLiteral("security") : request.password;
  ZymBaseRequestOptions options;
  options.headers = provider_->getAuthorizationHeader();
  options.params = model.toJson();
  auto call =
      provider_->baseRequest(QStringLiteral("PhoneLoginRequestSMS"), QStringLiteral("POST"),
                             provider_->authUrl(QStringLiteral("PhoneLoginRequestSMS")), options);
  const nlohmann::ordered_json json = co_await std::move(call);
  const ZymLoginResponse answer = ZymLoginResponse::parse(json);
  if (answer.errorCode == 0) {
    // Signed in only once the token is stored: a refusing store fails the sign-in whole.
    auto commit = commitSignIn(
        answer, provider_->saveToken() ? TokenKeeping::beforeAdopting : TokenKeeping::none);
    co_await std::move(commit);
    const bool published = !provider_->isAnonymous() && !provider_->token().isEmpty();
    runtime::debugPrint(QStringLiteral("[zym_data] sign-in token published: ") +
                        (published ? QStringLiteral("yes") : QStringLiteral("no")) +
                        QStringLiteral(", length ") + QString::number(provider_->token().size()));
  }
  co_return answer;
}

QCoro::Task<ZymLoginResponse> ZymSignIn::requestSocialMethod(SocialStep step) {
  ZymBaseRequestOptions options;
  options.headers = provider_->getAuthorizationHeader();
  options.params = std::move(step.parameters);
  options.maskAllParams = true;
  std::optional<ZymLoginResponse> failure;
  ZymLoginResponse answer;
  try {
    auto call = provider_->baseRequest(step.function, QStringLiteral("POST"),
                                       provider_->authUrl(step.methodName), options);
    const nlohmann::ordered_json json = co_await std::move(call);
    answer = ZymLoginResponse::parse(json);
  } catch (const ZymApiException& e) {
    const ZymApiError& error = e.error();
    runtime::debugPrint(
        QStringLiteral("requestSocialMethod error: code=") +
        (error.code ? QString::number(*error.code) : QStringLiteral("null")) +
        QStringLiteral(" type=") +
        (error.errorType ? http::httpFailureKindName(*error.errorType) : QStringLiteral("null")) +
        QStringLiteral(" ") + error.message.value_or(QString()));
    failure = failureAnswer(error.message.value_or(QString()), error.code.value_or(0));
  } catch (const std::exception& e) {
    const QString text = QString::fromUtf8(e.what());
    runtime::debugPrint(QStringLiteral("requestSocialMethod error: ") + text);
    failure = failureAnswer(text, 0);
  }
  if (failure) {
    co_return *failure;
  }
  if (answer.errorCode == 0) {
    // Like every sign-in, a social one is kept in the credential store only when "Remember
    // me" asks for it.
    auto commit = commitSignIn(
        answer, provider_->saveToken() ? TokenKeeping::afterAdopting : TokenKeeping::none);
    co_await std::move(commit);
  } else {
    notifyTokenChanged();
  }
  co_return answer;
}

}  // namespace zym
