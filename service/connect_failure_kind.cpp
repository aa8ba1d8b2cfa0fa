#include "service/connect_failure_kind.h"

#include "data_framework/transport/zym_api_exception.h"
#include "platform/http/http_failure.h"

namespace service {
namespace {

QString byKind(http::HttpFailureKind kind, std::optional<int> status, const QString& cause) {
  using K = http::HttpFailureKind;
  switch (kind) {
    case K::connectionTimeout:
    case K::sendTimeout:
    case K::receiveTimeout:
      return QStringLiteral("networkTimeout");
    case K::badCertificate:
      return QStringLiteral("tls");
    case K::cancelled:
      return QStringLiteral("unknown");
    case K::connectionError:
      return cause.contains(QStringLiteral("not found"), Qt::CaseInsensitive)
                 ? QStringLiteral("dns")
                 : QStringLiteral("connection");
    case K::badResponse:
      break;
    case K::unknown:
      return QStringLiteral("unknown");
  }
  if (status == 401 || status == 403) return QStringLiteral("auth");
  return QStringLiteral("http");
}

}  // namespace

QString classifyConnectFailure(const std::exception_ptr& failure) {
  if (!failure) return QStringLiteral("unknown");
  try {
    std::rethrow_exception(failure);
  } catch (const ConnectAttemptTimeout&) {
    return QStringLiteral("networkTimeout");
  } catch (const http::HttpFailure& error) {
    std::optional<int> status;
    if (error.response()) status = error.response()->statusCode;
    return byKind(error.kind(), status, error.cause().value_or(error.message()));
  } catch (const zym::ZymApiException& error) {
    const auto& api = error.error();
    if (api.errorType) {
      return byKind(*api.errorType, api.code, api.message.value_or(QString()));
    }
    if (api.code == 401 || api.code == 403) return QStringLiteral("auth");
    return api.code ? QStringLiteral("http") : QStringLiteral("unknown");
  } catch (...) {
    return QStringLiteral("unknown");
  }
}

}  // namespace service
