#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <string>

#include "platform/http/http_response.h"

namespace http {

// What failed on the wire. Every failed call of HttpClient carries exactly one of these.
enum class HttpFailureKind {
  connectionTimeout,  // no connection within the connect time-out
  sendTimeout,        // the request was not sent within the send time-out
  receiveTimeout,     // the answer stalled longer than the receive time-out
  badCertificate,     // the server's certificate was refused
  badResponse,        // an answer came, with a status outside 200..299 or an unreadable body
  cancelled,          // the call was cancelled through its handle or the client was closed
  connectionError,    // refused, reset, host not found, network down
  unknown,
};

// "connectionTimeout", "badResponse", ... for logs.
[[nodiscard]] QString httpFailureKindName(HttpFailureKind kind);

// A failed call: its kind, a message for logs, the answer when one came, and the lower-level
// cause (the socket's error text, the time-out that fired, the reason of a cancellation).
class HttpFailure final : public std::exception {
 public:
  HttpFailure(HttpFailureKind kind, QString message, std::optional<HttpResponse> response = {},
              std::optional<QString> cause = {});

  [[nodiscard]] HttpFailureKind kind() const { return kind_; }
  [[nodiscard]] const QString& message() const { return message_; }
  [[nodiscard]] const std::optional<HttpResponse>& response() const { return response_; }
  [[nodiscard]] const std::optional<QString>& cause() const { return cause_; }
  [[nodiscard]] const char* what() const noexcept override { return text_.c_str(); }

 private:
  HttpFailureKind kind_;
  QString message_;
  std::optional<HttpResponse> response_;
  std::optional<QString> cause_;
  std::string text_;
};

}  // namespace http
