#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "data_framework/transport/zym_base_request_options.h"
#include "data_framework/transport/zym_headers.h"
#include "data_framework/transport/zym_list_request_options.h"
#include "data_framework/transport/zym_provider_timings.h"

namespace http {
class HttpClient;
}

namespace zym {

struct ZymSession;

// The HTTP calls of the framework: single named calls (sign-in methods, server functions)
// with their time-outs and repeats, object-API calls with their error mapping, and the
// headers every call carries. Knows nothing of how a session is obtained: it reads the
// session its owner keeps. The owner keeps it alive while a call runs. UI thread only.
class ZymHttpCalls final {
 public:
  // `session` must outlive the calls.
  ZymHttpCalls(const ZymSession& session, QString applicationVersion);
  ~ZymHttpCalls();
  ZymHttpCalls(const ZymHttpCalls&) = delete;
  ZymHttpCalls& operator=(const ZymHttpCalls&) = delete;

  [[nodiscard]] const QString& applicationVersion() const { return applicationVersion_; }
  [[nodiscard]] const ZymProviderTimings& timings() const { return timings_; }
  void setTimings(const ZymProviderTimings& timings) { timings_ = timings; }

  // While a connect runs, its own calls (token check, anonymous sign-in, language, server
  // time) get short time-outs, a deadline per attempt and few repeats.
  [[nodiscard]] int activeConnects() const { return activeConnects_; }
  void connectStarted() { ++activeConnects_; }
  void connectEnded() { --activeConnects_; }

  // "Authorization" (the token as is, when there is one), "X-Zym-Protocol-Version" "1",
  // "X-Zym-App-Version" (when known).
  [[nodiscard]] ZymHeaders authorizationHeader() const;

  // One named call: completes with the answer's JSON object. A status outside 200..299 is a
  // ZymApiException with that code, not interpreted.
  [[nodiscard]] QCoro::Task<nlohmann::ordered_json> baseRequest(QString function, QString method,
                                                                QString url,
                                                                ZymBaseRequestOptions options);
  // One object-API call, always a POST of `data`: completes with the decoded answer. Statuses
  // map to ZymApiException / ZymApiPermissionException; a 401 is handed to
  // ZymUnauthorizedDispatch first. Never repeats.
  [[nodiscard]] QCoro::Task<nlohmann::ordered_json> baseRequestList(
      QString function, ZymHeaders headers, QString method, nlohmann::ordered_json data,
      QString url, ZymListRequestOptions options);

  // Whether a failed call made during connect is worth another attempt: transport failures
  // and time-outs, never an HTTP status of 400 and above.
  [[nodiscard]] static bool shouldRetryAuthConnect(const std::exception_ptr& failure);

 private:
  // What one attempt of a single call sends, and its deadline (connect calls only).
  struct Attempt final {
    QString function;
    QString method;
    QString url;
    ZymBaseRequestOptions options;
    std::optional<std::chrono::milliseconds> deadline;
  };
  [[nodiscard]] QCoro::Task<nlohmann::ordered_json> attempt(Attempt call);
  [[nodiscard]] bool isAuthConnectCall(const QString& function) const;
  [[nodiscard]] http::HttpClient& httpClient();

  const ZymSession* session_;
  QString applicationVersion_;
  ZymProviderTimings timings_;
  int activeConnects_ = 0;
  std::unique_ptr<http::HttpClient> httpClient_;
};

}  // namespace zym
