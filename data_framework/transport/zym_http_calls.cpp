#include "data_framework/transport/zym_http_calls.h"

#include <QStringList>
#include <algorithm>
#include <functional>

#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_attempt_cancel.h"
#include "data_framework/transport/zym_call_failure.h"
#include "data_framework/transport/zym_call_support.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "data_framework/transport/zym_request_outcome.h"
#include "data_framework/transport/zym_secret_scrub.h"
#include "data_framework/transport/zym_session.h"
#include "data_framework/transport/zym_unauthorized_dispatch.h"
#include "platform/http/http_client.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

namespace zym {
namespace {

bool isCancellation(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ZymOperationCancelled&) {
    return true;
  } catch (...) {
    return false;
  }
}

QString requestLogLine(const QUrl& url, const ZymBaseRequestOptions& options) {
  QString line = QStringLiteral("BASE REQUEST: ") + zymScrubSecretsInText(url.toString());
  if (options.params) {
    const nlohmann::ordered_json shown = options.maskAllParams ? zymMaskAllValues(*options.params)
                                                               : zymScrubSecrets(*options.params);
    line += QStringLiteral(" ") + QString::fromStdString(shown.dump());
  }
  return line;
}

}  // namespace

ZymHttpCalls::ZymHttpCalls(const ZymSession& session, QString applicationVersion)
    : session_(&session), applicationVersion_(std::move(applicationVersion)) {}

ZymHttpCalls::~ZymHttpCalls() = default;

ZymHeaders ZymHttpCalls::authorizationHeader() const {
  ZymHeaders headers;
  if (!session_->token.isEmpty()) {
    headers.emplace_back(QStringLiteral("Authorization"), session_->token);
  }
  headers.emplace_back(QStringLiteral("X-Zym-Protocol-Version"), QStringLiteral("1"));
  if (!applicationVersion_.isEmpty()) {
    headers.emplace_back(QStringLiteral("X-Zym-App-Version"), applicationVersion_);
  }
  return headers;
}

bool ZymHttpCalls::isAuthConnectCall(const QString& function) const {
  static const QStringList authConnectFunctions = {
      QStringLiteral("CheckToken"), QStringLiteral("AnonymousLogin"), QStringLiteral("SetLocale"),
      QStringLiteral("GetServerTime")};
  return activeConnects_ >= 1 && authConnectFunctions.contains(function);
}

bool ZymHttpCalls::shouldRetryAuthConnect(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ZymApiException& e) {
    // An answer of the server (400 and above) is final; a failed transport is not.
    return e.error().code.value_or(0) < 400 && e.isNetworkError();
  } catch (const http::HttpFailure& e) {
    return e.kind() == http::HttpFailureKind::connectionError ||
           e.kind() == http::HttpFailureKind::connectionTimeout ||
           e.kind() == http::HttpFailureKind::receiveTimeout ||
           e.kind() == http::HttpFailureKind::sendTimeout;
  } catch (...) {
    return false;
  }
}

QCoro::Task<nlohmann::ordered_json> ZymHttpCalls::baseRequest(QString function, QString method,
                                                              QString url,
                                                              ZymBaseRequestOptions options) {
  const bool authConnect = isAuthConnectCall(function);
  std::optional<std::chrono::milliseconds> deadline;
  if (authConnect) {
    if (!options.timeout || *options.timeout > timings_.authConnectTimeout) {
      options.timeout = timings_.authConnectTimeout;
    }
    deadline = options.timeout;
  }
  const int maxAttempts = options.autoRepeatCount;
  const bool repeat = options.autoRepeat;
  ZymOnRetry onRetry = options.onRetry;
  Attempt call{.function = std::move(function),
               .method = std::move(method),
               .url = std::move(url),
               .options = std::move(options),
               .deadline = deadline};
  if (!repeat) {
    auto once = attempt(std::move(call));
    nlohmann::ordered_json answer = co_await std::move(once);
    co_return answer;
  }

  ZymRetryOptions retry;
  retry.maxAttempts = maxAttempts;
  if (authConnect) {
    retry.maxAttempts = std::min(maxAttempts, 3);
    retry.delayFactor = timings_.authConnectDelayFactor;
    retry.randomizationFactor = 0;
    retry.maxDelay = timings_.authConnectDelayFactor;
  } else {
    retry.delayFactor = std::chrono::milliseconds(200);
    retry.randomizationFactor = 0.25;
    retry.maxDelay = std::chrono::milliseconds(5000);
  }
  const ZymRetryIf repeatTest = [authConnect](std::exception_ptr failure) {
    if (isCancellation(failure)) {
      return detail::zymReady(false);
    }
    if (authConnect) {
      return detail::zymReady(shouldRetryAuthConnect(failure));
    }
    // Refusals stay refusals however often they are asked again.
    return detail::zymReady(!zymIsFinalRefusal(failure));
  };
  std::function<QCoro::Task<nlohmann::ordered_json>()> attempts = [this, call] {
    return attempt(call);
  };
  auto repeated =
      zymRetry<nlohmann::ordered_json>(std::move(attempts), retry, repeatTest, std::move(onRetry));
  nlohmann::ordered_json answer = co_await std::move(repeated);
  co_return answer;
}

QCoro::Task<nlohmann::ordered_json> ZymHttpCalls::attempt(Attempt call) {
  const std::shared_ptr<ZymCancelToken> token = ZymCancelToken::current();
  if (token && token->isCancelled()) {
    throw ZymOperationCancelled::instance();
  }
  const ZymAttemptCancel cancel(token, call.deadline);

  http::HttpRequest request;
  request.connectTimeout = call.options.timeout.value_or(timings_.defaultConnectTimeout);
  request.receiveTimeout = call.options.timeout.value_or(timings_.defaultReceiveTimeout);
  request.contentType = "application/json";
  if (call.options.headers) {
    detail::zymApplyHeaders(request, *call.options.headers);
  }
  request.cancelHandle = cancel.handle();

  std::exception_ptr failure;
  try {
    request.method = call.method.toUtf8();
    if (call.method == QStringLiteral("GET")) {
      request.url = detail::zymUrlWithQuery(call.url, call.options.params.value_or(nullptr));
    } else if (call.method == QStringLiteral("POST")) {
      request.url = QUrl(call.url);
      request.jsonBody = call.options.params.value_or(nlohmann::ordered_json::object());
    } else {
      throw runtime::ArgumentError(QStringLiteral("unsupported method ") + call.method);
    }
    runtime::debugPrint(requestLogLine(request.url, call.options));

    auto send = httpClient().send(std::move(request));
    http::HttpResponse response = co_await std::move(send);
    if (cancel.tokenCancelled()) {
      throw ZymOperationCancelled::instance();
    }
    ZymRequestOutcome::notify(call.function, call.url, response.statusCode);
    if (response.data.is_null()) {
      co_return nlohmann::ordered_json::object();
    }
    if (!response.data.is_object()) {
      throw runtime::StateError(QStringLiteral("the answer of ") + call.function +
                                QStringLiteral(" is no JSON object"));
    }
    co_return std::move(response.data);
  } catch (...) {
    failure = std::current_exception();
  }

  try {
    std::rethrow_exception(failure);
  } catch (const ZymOperationCancelled&) {
    throw;
  } catch (const http::HttpFailure& httpFailure) {
    if (cancel.tokenCancelled()) {
      throw ZymOperationCancelled::instance();
    }
    const QString& reason = ZymAttemptCancel::deadlineReason();
    const http::HttpFailure effective =
        cancel.deadlineFired()
            ? http::HttpFailure(http::HttpFailureKind::receiveTimeout, reason, std::nullopt,
                                QStringLiteral("TimeoutException after ") +
                                    QString::number(call.deadline->count()) +
                                    QStringLiteral(" ms: ") + reason)
            : httpFailure;
    detail::zymReportHttpFailure(effective, call.function, call.url);
    throw ZymCallFailure::ofSingleCall(effective);
  } catch (const std::exception& other) {
    throw detail::zymUnexpectedCallFailure(other, call.function, call.url);
  }
}

QCoro::Task<nlohmann::ordered_json> ZymHttpCalls::baseRequestList(
    QString function, ZymHeaders headers, QString method, nlohmann::ordered_json data, QString url,
    ZymListRequestOptions options) {
  Q_UNUSED(method);  // every object-API call is a POST
  const std::shared_ptr<ZymCancelToken> token =
      options.cancelToken ? options.cancelToken : ZymCancelToken::current();
  if (token && token->isCancelled()) {
    throw ZymOperationCancelled::instance();
  }

  http::HttpRequest request;
  request.method = "POST";
  request.url = detail::zymUrlWithQuery(url, options.params.value_or(nullptr));
  request.connectTimeout = timings_.defaultConnectTimeout;
  request.receiveTimeout = timings_.defaultReceiveTimeout;
  request.contentType = "application/json";
  detail::zymApplyHeaders(request, headers);
  request.jsonBody = std::move(data);
  request.cancelHandle = token ? token->handle() : nullptr;

  std::exception_ptr failure;
  try {
    auto send = httpClient().send(std::move(request));
    http::HttpResponse response = co_await std::move(send);
    if (token && token->isCancelled()) {
      throw ZymOperationCancelled::instance();
    }
    ZymRequestOutcome::notify(function, url, response.statusCode);
    co_return std::move(response.data);
  } catch (...) {
    failure = std::current_exception();
  }

  try {
    std::rethrow_exception(failure);
  } catch (const ZymOperationCancelled&) {
    throw;
  } catch (const http::HttpFailure& httpFailure) {
    if (httpFailure.kind() == http::HttpFailureKind::cancelled || (token && token->isCancelled())) {
      throw ZymOperationCancelled::instance();
    }
    detail::zymReportHttpFailure(httpFailure, function, url);
    if (httpFailure.response()) {
      runtime::debugPrint(QStringLiteral("statusCode: ") +
                          QString::number(httpFailure.response()->statusCode));
    }
    const std::exception_ptr mapped = ZymCallFailure::ofListCall(httpFailure);
    if (httpFailure.response() && httpFailure.response()->statusCode == 401) {
      // The session as it is now, not as it was when the call left.
      ZymUnauthorizedDispatch::route(
          mapped, session_->token, session_->isAnonymous,
          detail::zymHeaderValue(headers, QStringLiteral("Authorization")));
    }
    std::rethrow_exception(mapped);
  } catch (const std::exception& other) {
    throw detail::zymUnexpectedCallFailure(other, function, url);
  }
}

http::HttpClient& ZymHttpCalls::httpClient() {
  if (!httpClient_) {
    httpClient_ = std::make_unique<http::HttpClient>();
  }
  return *httpClient_;
}

}  // namespace zym
