#include "platform/http/http_failure.h"

#include <utility>

namespace http {

QString httpFailureKindName(HttpFailureKind kind) {
  switch (kind) {
    case HttpFailureKind::connectionTimeout:
      return QStringLiteral("connectionTimeout");
    case HttpFailureKind::sendTimeout:
      return QStringLiteral("sendTimeout");
    case HttpFailureKind::receiveTimeout:
      return QStringLiteral("receiveTimeout");
    case HttpFailureKind::badCertificate:
      return QStringLiteral("badCertificate");
    case HttpFailureKind::badResponse:
      return QStringLiteral("badResponse");
    case HttpFailureKind::cancelled:
      return QStringLiteral("cancel");
    case HttpFailureKind::connectionError:
      return QStringLiteral("connectionError");
    case HttpFailureKind::unknown:
      break;
  }
  return QStringLiteral("unknown");
}

HttpFailure::HttpFailure(HttpFailureKind kind, QString message,
                         std::optional<HttpResponse> response, std::optional<QString> cause)
    : kind_(kind),
      message_(std::move(message)),
      response_(std::move(response)),
      cause_(std::move(cause)),
      text_((QStringLiteral("HttpFailure [") + httpFailureKindName(kind_) + QStringLiteral("]: ") +
             message_)
                .toStdString()) {}

}  // namespace http
