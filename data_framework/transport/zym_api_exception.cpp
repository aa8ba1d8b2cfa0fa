#include "data_framework/transport/zym_api_exception.h"

#include <utility>

namespace zym {

namespace {

QString textOf(const ZymApiError& error) {
  const QString code = error.code ? QString::number(*error.code) : QStringLiteral("null");
  const QString message = error.message ? *error.message : QStringLiteral("null");
  return code + QStringLiteral(" ||| ") + message;
}

}  // namespace

ZymApiException::ZymApiException(ZymApiError error)
    : error_(std::move(error)), text_(textOf(error_).toStdString()) {}

bool ZymApiException::isNetworkError() const {
  if (error_.code == zym_api_code::networkFailure || error_.code == zym_api_code::transferTimeout) {
    return true;
  }
  if (!error_.errorType) {
    return false;
  }
  switch (*error_.errorType) {
    case ZymHttpFailureKind::connectionError:
    case ZymHttpFailureKind::connectionTimeout:
    case ZymHttpFailureKind::receiveTimeout:
    case ZymHttpFailureKind::sendTimeout:
      return true;
    default:
      return false;
  }
}

bool ZymApiException::isPermissionError() const {
  if (error_.code == 403) {
    return true;
  }
  if (error_.code != 500) {
    return false;
  }
  const QString message = error_.message.value_or(QString()).toLower();
  return message.contains(QStringLiteral("не хватает прав")) ||
         message.contains(QStringLiteral("not enough rights")) ||
         message.contains(QStringLiteral("insufficient permissions"));
}

QString ZymApiException::toString() const { return textOf(error_); }

ZymApiPermissionException::ZymApiPermissionException(QString message, ZymApiError error)
    : ZymApiException(std::move(error)), message_(std::move(message)) {}

}  // namespace zym
