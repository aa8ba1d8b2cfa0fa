// Sign-in by phone or e-mail (code or password) and the steps of social sign-in. Neither
// codes, passwords, tokens nor social payloads reach the log.
#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/provider/zym_data_provider.h"
#include "platform/http/http_failure.h"
#include "platform/runtime/debug_print.h"

namespace zym {
namespace {

ZymLoginResponse failureAnswer(QString message, int code) {
  ZymLoginResponse answer;
  answer.isError = true;
  answer.errorMessage = std::move(message);
  answer.errorCode = code;
  answer.token.clear();
  answer.isAnonymous = true;
  return answer;
}

}  // namespace

QCoro::Task<ZymLoginResponse> ZymDataProvider::phoneLogin(QString newPassword, QString phoneNumber,
                                                          QString securityCode) {
  const auto keepAlive = weak_from_this().lock();
  ZymLoginModel model;
  model.phoneNumber = phoneNumber;
  model.securityCode = securityCode;
  model.newPassword = newPassword;
  model.registerUser = true;
  ZymBaseRequestOptions options;
  options.headers = getAuthorizationHeader();
  options.params = model.toJson();
  bool failed = false;
  ZymLoginResponse answer;
  try {
    auto call = baseRequest(QStringLiteral("PhoneLogin"), QStringLiteral("POST"),
                            authUrl(QStringLiteral("PhoneLogin")), options);
    const nlohmann::ordered_json json = co_await std::move(call);
    answer = ZymLoginResponse::parse(json);
  } catch (const std::exception&) {
    failed = true;
  }
  if (failed) {
    auto shown = showError()(QStringLiteral("An error occurred. Please try again."));
    co_await std::move(shown);
    co_return failureAnswer(QString(), 500);
  }
  if (answer.errorCode == 0) {
    auto commit =
        commitSignIn(answer, saveToken_ ? TokenKeeping::afterAdopting : TokenKeeping::none);
    co_await std::move(commit);
  } else {
    notifyTokenChanged();  // a refused code keeps the session, and says so
  }
  co_return answer;
}

QCoro::Task<ZymLoginResponse> ZymDataProvider::phoneLoginPassword(
    std::optional<ZymLoginType> loginType, QString phoneNumber, QString password) {
  const auto keepAlive = weak_from_this().lock();
  ZymLoginModel model;
  model.phoneNumber = phoneNumber;
  model.loginType = loginType;
  model.registerUser = password.isEmpty();
  model.securityCode = password.isEmpty() ? QStringLiteral("security") : password;
  ZymBaseRequestOptions options;
  options.headers = getAuthorizationHeader();
  options.params = model.toJson();
  auto call = baseRequest(QStringLiteral("PhoneLoginRequestSMS"), QStringLiteral("POST"),
                          authUrl(QStringLiteral("PhoneLoginRequestSMS")), options);
  const nlohmann::ordered_json json = co_await std::move(call);
  const ZymLoginResponse answer = ZymLoginResponse::parse(json);
  if (answer.errorCode == 0) {
    // Signed in only once the token is stored: a refusing store fails the sign-in whole.
    auto commit =
        commitSignIn(answer, saveToken_ ? TokenKeeping::beforeAdopting : TokenKeeping::none);
    co_await std::move(commit);
    const bool published = !isAnonymous_ && !token_.isEmpty();
    runtime::debugPrint(QStringLiteral("[zym_data] sign-in token published: ") +
                        (published ? QStringLiteral("yes") : QStringLiteral("no")) +
                        QStringLiteral(", length ") + QString::number(token_.size()));
  }
  co_return answer;
}

QCoro::Task<ZymLoginResponse> ZymDataProvider::requestSocialMethod(
    QString function, QString methodName, nlohmann::ordered_json parameters) {
  const auto keepAlive = weak_from_this().lock();
  ZymBaseRequestOptions options;
  options.headers = getAuthorizationHeader();
  options.params = std::move(parameters);
  options.maskAllParams = true;
  std::optional<ZymLoginResponse> failure;
  ZymLoginResponse answer;
  try {
    auto call = baseRequest(function, QStringLiteral("POST"), authUrl(methodName), options);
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
    // A social sign-in is always remembered, whatever saveToken says.
    auto commit = commitSignIn(answer, TokenKeeping::afterAdopting);
    co_await std::move(commit);
  } else {
    notifyTokenChanged();
  }
  co_return answer;
}

}  // namespace zym
