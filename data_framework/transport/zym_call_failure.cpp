#include "data_framework/transport/zym_call_failure.h"

#include <cmath>
#include <cstdint>

#include "data_framework/transport/zym_secret_scrub.h"
#include "data_framework/transport/zym_server_message.h"
#include "platform/http/http_failure.h"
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

ZymApiException ZymCallFailure::ofSingleCall(const http::HttpFailure& failure) {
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

std::exception_ptr ZymCallFailure::ofListCall(const http::HttpFailure& failure) {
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

}  // namespace zym
