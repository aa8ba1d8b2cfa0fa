// The provider's single named calls (sign-in methods, server functions).
#include <QTimer>
#include <algorithm>

#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/provider/zym_data_provider_call.h"
#include "data_framework/transport/zym_request_outcome.h"
#include "data_framework/transport/zym_secret_scrub.h"
#include "data_framework/transport/zym_server_message.h"
#include "platform/http/http_client.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

namespace zym {
namespace {

const QString kDeadlineReason = QStringLiteral("Startup authentication attempt deadline");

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

// The cancellation handle of one attempt. With a deadline it is a fresh handle that the
// deadline timer and the flow's token both cancel; without one it is the token's own.
class AttemptCancel final {
 public:
  AttemptCancel(const std::shared_ptr<ZymCancelToken>& token,
                std::optional<std::chrono::milliseconds> deadline)
      : token_(token) {
    if (!deadline) {
      handle_ = token ? token->handle() : nullptr;
      return;
    }
    handle_ = http::HttpCancelHandle::create();
    if (token) {
      tokenLink_ = QObject::connect(
          token->handle().get(), &http::HttpCancelHandle::cancelled, handle_.get(),
          [handle = handle_.get()] { handle->cancel(ZymOperationCancelled::toString()); });
    }
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, handle_.get(), [this] {
      deadlineFired_ = true;
      handle_->cancel(kDeadlineReason);
    });
    timer_.start(*deadline);
  }
  ~AttemptCancel() {
    timer_.stop();
    QObject::disconnect(tokenLink_);
  }
  AttemptCancel(const AttemptCancel&) = delete;
  AttemptCancel& operator=(const AttemptCancel&) = delete;

  [[nodiscard]] const std::shared_ptr<http::HttpCancelHandle>& handle() const { return handle_; }
  [[nodiscard]] bool deadlineFired() const { return deadlineFired_; }
  [[nodiscard]] bool tokenCancelled() const { return token_ && token_->isCancelled(); }

 private:
  std::shared_ptr<ZymCancelToken> token_;
  std::shared_ptr<http::HttpCancelHandle> handle_;
  QMetaObject::Connection tokenLink_;
  QTimer timer_;
  bool deadlineFired_ = false;
};

ZymApiException apiFailureOfSingleCall(const http::HttpFailure& failure) {
  ZymApiError error;
  error.errorType = failure.kind();
  if (failure.response()) {
    error.code = failure.response()->statusCode;
  }
  std::optional<QString> message;
  if (failure.response()) {
    message = zymExtractServerMessage(failure.response()->data);
  }
  if (!message && failure.cause() && !failure.cause()->isEmpty()) {
    message = zymScrubSecretsInText(*failure.cause());
  }
  error.message = message.value_or(QStringLiteral("Internet connection error"));
  return ZymApiException(std::move(error));
}

}  // namespace

bool ZymDataProvider::isAuthConnectCall(const QString& function) const {
  static const QStringList authConnectFunctions = {
      QStringLiteral("CheckToken"), QStringLiteral("AnonymousLogin"), QStringLiteral("SetLocale"),
      QStringLiteral("GetServerTime")};
  return activeConnects_ >= 1 && authConnectFunctions.contains(function);
}

bool ZymDataProvider::shouldRetryAuthConnect(const std::exception_ptr& failure) {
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

QCoro::Task<nlohmann::ordered_json> ZymDataProvider::baseRequest(QString function, QString method,
                                                                 QString url,
                                                                 ZymBaseRequestOptions options) {
  const auto keepAlive = weak_from_this().lock();
  const bool authConnect = isAuthConnectCall(function);
  std::optional<std::chrono::milliseconds> deadline;
  if (authConnect) {
    if (!options.timeout || *options.timeout > timings_.authConnectTimeout) {
      options.timeout = timings_.authConnectTimeout;
    }
    deadline = options.timeout;
  }
  if (!options.autoRepeate) {
    auto attempt = baseRequestAttempt(function, method, url, options, deadline);
    nlohmann::ordered_json answer = co_await std::move(attempt);
    co_return answer;
  }

  ZymRetryOptions retry;
  retry.maxAttempts = options.autoRepeateCount;
  if (authConnect) {
    retry.maxAttempts = std::min(options.autoRepeateCount, 3);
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
  std::function<QCoro::Task<nlohmann::ordered_json>()> attempt = [this, function, method, url,
                                                                  options, deadline] {
    return baseRequestAttempt(function, method, url, options, deadline);
  };
  auto repeated =
      zymRetry<nlohmann::ordered_json>(std::move(attempt), retry, repeatTest, options.onRetry);
  nlohmann::ordered_json answer = co_await std::move(repeated);
  co_return answer;
}

QCoro::Task<nlohmann::ordered_json> ZymDataProvider::baseRequestAttempt(
    QString function, QString method, QString url, ZymBaseRequestOptions options,
    std::optional<std::chrono::milliseconds> deadline) {
  const auto keepAlive = weak_from_this().lock();
  const std::shared_ptr<ZymCancelToken> token = ZymCancelToken::current();
  if (token && token->isCancelled()) {
    throw ZymOperationCancelled::instance();
  }
  const AttemptCancel cancel(token, deadline);

  http::HttpRequest request;
  request.connectTimeout = options.timeout.value_or(timings_.defaultConnectTimeout);
  request.receiveTimeout = options.timeout.value_or(timings_.defaultReceiveTimeout);
  request.contentType = "application/json";
  if (options.headers) {
    detail::zymApplyHeaders(request, *options.headers);
  }
  request.cancelHandle = cancel.handle();

  std::exception_ptr failure;
  try {
    request.method = method.toUtf8();
    if (method == QStringLiteral("GET")) {
      request.url = detail::zymUrlWithQuery(url, options.params.value_or(nullptr));
    } else if (method == QStringLiteral("POST")) {
      request.url = QUrl(url);
      request.jsonBody = options.params.value_or(nlohmann::ordered_json::object());
    } else {
      throw runtime::ArgumentError(QStringLiteral("unsupported method ") + method);
    }
    runtime::debugPrint(requestLogLine(request.url, options));

    auto send = httpClient().send(std::move(request));
    http::HttpResponse response = co_await std::move(send);
    if (cancel.tokenCancelled()) {
      throw ZymOperationCancelled::instance();
    }
    ZymRequestOutcome::notify(function, url, response.statusCode);
    if (response.data.is_null()) {
      co_return nlohmann::ordered_json::object();
    }
    if (!response.data.is_object()) {
      throw runtime::StateError(QStringLiteral("the answer of ") + function +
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
    const http::HttpFailure effective =
        cancel.deadlineFired()
            ? http::HttpFailure(
                  http::HttpFailureKind::receiveTimeout, kDeadlineReason, std::nullopt,
                  QStringLiteral("TimeoutException after ") + QString::number(deadline->count()) +
                      QStringLiteral(" ms: ") + kDeadlineReason)
            : httpFailure;
    detail::zymReportHttpFailure(effective, function, url);
    throw apiFailureOfSingleCall(effective);
  } catch (const std::exception& other) {
    throw detail::zymUnexpectedCallFailure(other, function, url);
  }
}

}  // namespace zym
