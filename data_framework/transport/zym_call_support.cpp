#include "data_framework/transport/zym_call_support.h"

#include "data_framework/transport/zym_request_outcome.h"
#include "data_framework/transport/zym_secret_scrub.h"
#include "platform/runtime/debug_print.h"

namespace zym::detail {

QString zymJsonText(const nlohmann::ordered_json& value) {
  if (value.is_null()) {
    return {};
  }
  if (value.is_string()) {
    return QString::fromStdString(value.get<std::string>());
  }
  return QString::fromStdString(value.dump());
}

QUrl zymUrlWithQuery(const QString& url, const nlohmann::ordered_json& params) {
  QUrl address(url);
  if (!params.is_object() || params.empty()) {
    return address;
  }
  // Encoded here so that "+", "&" and "=" inside values reach the server as themselves.
  QByteArray query = address.query(QUrl::FullyEncoded).toUtf8();
  const auto append = [&query](const QByteArray& key, const nlohmann::ordered_json& value) {
    if (!query.isEmpty()) {
      query += '&';
    }
    query += key + '=' + QUrl::toPercentEncoding(zymJsonText(value));
  };
  for (auto it = params.begin(); it != params.end(); ++it) {
    const QByteArray key = QUrl::toPercentEncoding(QString::fromStdString(it.key()));
    // A list travels as its key repeated once per element ("ReadReferences=a&ReadReferences=b").
    if (it.value().is_array()) {
      for (const auto& element : it.value()) {
        append(key, element);
      }
    } else {
      append(key, it.value());
    }
  }
  address.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
  return address;
}

void zymApplyHeaders(http::HttpRequest& request, const ZymHeaders& headers) {
  for (const auto& [name, value] : headers) {
    request.setHeader(name.toUtf8(), value.toUtf8());
  }
}

QString zymHeaderValue(const ZymHeaders& headers, const QString& name) {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) {
      return value;
    }
  }
  return {};
}

[[nodiscard]] QCoro::Task<bool> zymReady(bool value) { co_return value; }

void zymReportHttpFailure(const http::HttpFailure& failure, const QString& function,
                          const QString& url) {
  ZymRequestOutcome::notifyHttpFailure(failure, function, url);
  runtime::debugPrint(QStringLiteral("HTTP client error [") +
                      http::httpFailureKindName(failure.kind()) + QStringLiteral("] ") +
                      zymScrubSecretsInText(function) + QStringLiteral(": ") +
                      zymScrubSecretsInText(failure.cause().value_or(failure.message())));
}

ZymApiException zymUnexpectedCallFailure(const std::exception& error, const QString& function,
                                         const QString& url) {
  const QString text = QString::fromUtf8(error.what());
  ZymRequestOutcome::notify(function, url, std::nullopt, std::nullopt, text);
  runtime::debugPrint(QStringLiteral("network error. function: ") +
                      zymScrubSecretsInText(function) + QStringLiteral(", error: ") +
                      zymScrubSecretsInText(text));
  return ZymApiException(ZymApiError{.code = zym_api_code::unexpected, .message = text});
}

}  // namespace zym::detail
