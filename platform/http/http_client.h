#pragma once

#include <QCoroTask>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/http/http_cancel_handle.h"
#include "platform/http/http_failure.h"
#include "platform/http/http_interceptor.h"
#include "platform/http/http_request.h"
#include "platform/http/http_response.h"

namespace http {

// Time-outs of calls that do not set their own.
struct HttpClientOptions final {
  // From the start of a call until the request is on the wire (connect and TLS included).
  std::chrono::milliseconds connectTimeout{15000};
  // Longest silence while the answer comes in; restarts with every chunk received.
  std::chrono::milliseconds receiveTimeout{120000};
  // From the first byte of the body sent until the request is sent; none: no limit.
  std::optional<std::chrono::milliseconds> sendTimeout = std::nullopt;
};

// Our HTTP client over a QNetworkAccessManager made through HttpOverrides: JSON bodies,
// per-call connect, send and receive time-outs, cancellation handles and an interceptor
// chain. Certificates are verified; nothing here ignores TLS errors. Lives on the UI thread.
class HttpClient final {
 public:
  explicit HttpClient(HttpClientOptions options = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
  [[nodiscard]] const HttpClientOptions& options() const;

  // Completes with an answer of status 200..299; every other outcome throws HttpFailure
  // (an answer of another status as badResponse with the answer attached). The flow's
  // context (FlowContext) is current again when the caller resumes.
  [[nodiscard]] QCoro::Task<HttpResponse> send(HttpRequest request);

  // Aborts every call in flight (they fail as cancelled); later calls still work. A closed
  // client is also what the destructor leaves behind: calls in flight fail as cancelled.
  void close();

  // The client's state, shared with its calls in flight.
  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace http
