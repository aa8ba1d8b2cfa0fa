#pragma once

namespace http {

struct HttpRequest;
struct HttpResponse;
class HttpFailure;

// A link of the client's interceptor chain. onRequest runs in the order the interceptors were
// added, onResponse and onError in reverse order (the first added sees the outcome last).
// onRequest may change the request or refuse it by throwing HttpFailure; onResponse may change
// the answer or turn it into a failure by throwing HttpFailure.
class HttpInterceptor {
 public:
  virtual ~HttpInterceptor() = default;

  virtual void onRequest(HttpRequest& request) { (void)request; }
  virtual void onResponse(const HttpRequest& request, HttpResponse& response) {
    (void)request;
    (void)response;
  }
  virtual void onError(const HttpRequest& request, const HttpFailure& failure) {
    (void)request;
    (void)failure;
  }
};

}  // namespace http
