// The provider's object-API calls and the mapping of their failures.
#include <cmath>

#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/provider/zym_data_provider_call.h"
#include "data_framework/transport/zym_request_outcome.h"
#include "data_framework/transport/zym_secret_scrub.h"
#include "data_framework/transport/zym_server_message.h"
#include "data_framework/transport/zym_unauthorized_dispatch.h"
#include "platform/http/http_client.h"
#include "platform/runtime/debug_print.h"

namespace zym {
namespace {

bool namesMissingRights(const nlohmann::ordered_json& body) {
  const QString message =
      zymLastCause(zymExtractServerMessage(body).value_or(QStringLiteral("ERROR 500"))).toLower();
  return message.contains(QStringLiteral("не хватает прав")) ||
         message.contains(QStringLiteral("not enough rights")) ||
         message.contains(QStringLiteral("insufficient permissions"));
}

ZymApiError conflictError(ZymHttpFailureKind kind, const nlohmann::ordered_json& body) {
  ZymApiError error{.errorType = kind, .code = 409};
  const auto text = [&body](const char* key) -> std::optional<QString> {
    if (!body.is_object()) {
      return std::nullopt;
    }
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) {
      return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
  };
  error.message = text("message").value_or(QStringLiteral("Объект временно недоступен"));
  error.serverCode = text("code");
  if (body.is_object()) {
    const auto retry = body.find("retryAfterMs");
    if (retry != body.end() && retry->is_number()) {
      error.retryAfterMs = static_cast<std::int64_t>(std::trunc(retry->get<double>()));
    }
  }
  return error;
}

}  // namespace

namespace {

// The failure of an object-API call as callers see it (the first matching rule decides).
std::exception_ptr listCallFailure(const http::HttpFailure& failure) {
  const ZymHttpFailureKind kind = failure.kind();
  // 0 stands for "no answer": no HTTP status is 0.
  const int status = failure.response() ? failure.response()->statusCode : 0;
  const nlohmann::ordered_json body =
      failure.response() ? failure.response()->data : nlohmann::ordered_json();
  if (status == 400) {
    return std::make_exception_ptr(
        ZymApiException({.errorType = kind,
                         .code = 400,
                         .message = zymClientServerMessage(
                             body, QStringLiteral("Error with Empty server response"))}));
  }
  if (status == 401) {
    return std::make_exception_ptr(ZymApiException(
        {.errorType = kind, .code = 401, .message = QStringLiteral("Authorization error")}));
  }
  if (status == 409) {
    return std::make_exception_ptr(ZymApiException(conflictError(kind, body)));
  }
  if (status == 403) {
    const QString message =
        zymExtractServerMessage(body).value_or(QStringLiteral("Permission denied"));
    return std::make_exception_ptr(
        ZymApiPermissionException(message, {.errorType = kind, .code = 403, .message = message}));
  }
  if (status == 500) {
    const QString message = zymClientServerMessage(body, QStringLiteral("ERROR 500"), true);
    const ZymApiError error{.errorType = kind, .code = 500, .message = message};
    if (namesMissingRights(body)) {
      return std::make_exception_ptr(ZymApiPermissionException(message, error));
    }
    return std::make_exception_ptr(ZymApiException(error));
  }
  if (kind == ZymHttpFailureKind::receiveTimeout || kind == ZymHttpFailureKind::sendTimeout) {
    return std::make_exception_ptr(
        ZymApiException({.errorType = kind,
                         .code = zym_api_code::transferTimeout,
                         .message = QString::fromUtf8(kTransferTimeoutMessage)}));
  }
  const QString cause = zymScrubSecretsInText(failure.cause().value_or(failure.message()));
  runtime::debugPrint(QStringLiteral("###"));
  runtime::debugPrint(QStringLiteral("### Error: ") + cause + QStringLiteral(", type: ") +
                      http::httpFailureKindName(kind));
  runtime::debugPrint(QStringLiteral("###"));
  QString message = zymExtractServerMessage(body).value_or(QString());
  if (message.isEmpty()) {
    message = failure.cause().value_or(QString()).isEmpty()
                  ? QStringLiteral("Internet connection error")
                  : cause;
  }
  return std::make_exception_ptr(
      ZymApiException({.errorType = kind,
                       .code = status != 0 ? status : zym_api_code::networkFailure,
                       .message = message}));
}

}  // namespace

QCoro::Task<nlohmann::ordered_json> ZymDataProvider::baseRequestList(
    QString function, ZymHeaders headers, QString method, nlohmann::ordered_json data, QString url,
    ZymListRequestOptions options) {
  Q_UNUSED(method);  // every object-API call is a POST
  const auto keepAlive = weak_from_this().lock();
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
    const std::exception_ptr mapped = listCallFailure(httpFailure);
    if (httpFailure.response() && httpFailure.response()->statusCode == 401) {
      ZymUnauthorizedDispatch::route(
          mapped, token_, isAnonymous_,
          detail::zymHeaderValue(headers, QStringLiteral("Authorization")));
    }
    std::rethrow_exception(mapped);
  } catch (const std::exception& other) {
    throw detail::zymUnexpectedCallFailure(other, function, url);
  }
}

}  // namespace zym
