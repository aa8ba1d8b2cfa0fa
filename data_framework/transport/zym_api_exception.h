#pragma once

#include "data_framework/transport/zym_api_error.h"

#include <QString>

#include <exception>
#include <string>

namespace zym {

// The one way a failed back-end call reaches callers. Catch ZymApiPermissionException
// before this type where the difference matters: a permission failure is also one of these.
class ZymApiException : public std::exception {
 public:
  explicit ZymApiException(ZymApiError error);

  [[nodiscard]] const ZymApiError& error() const { return error_; }

  // Worth repeating once the connection is back: codes 1 and 2, or a transport kind of
  // connection error or time-out. The code decides before the kind.
  [[nodiscard]] bool isNetworkError() const;
  // Code 403, or code 500 whose message names missing rights (the server words it in
  // Russian or English).
  [[nodiscard]] bool isPermissionError() const;

  // "<code> ||| <message>", absent parts printed as null.
  [[nodiscard]] QString toString() const;
  [[nodiscard]] const char* what() const noexcept override { return text_.c_str(); }

 private:
  ZymApiError error_;
  std::string text_;
};

// Thrown for HTTP 403 and for HTTP 500 answers whose message names missing rights.
class ZymApiPermissionException final : public ZymApiException {
 public:
  ZymApiPermissionException(QString message, ZymApiError error);

  // Always the error's message (empty when the error has none).
  [[nodiscard]] const QString& message() const { return message_; }

 private:
  QString message_;
};

// A controller's list request finished after a newer one of the same controller started;
// its result must not be applied. Controllers catch and ignore it.
class ZymExceptionDataObsolete final : public std::exception {
 public:
  [[nodiscard]] const char* what() const noexcept override { return "Data Obsolete"; }
  [[nodiscard]] static QString toString() { return QStringLiteral("Data Obsolete"); }
};

}  // namespace zym
