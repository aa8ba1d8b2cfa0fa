#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace http {

class HttpCancelHandle;

// One call. Interceptors may change it before it is sent.
struct HttpRequest final {
  QByteArray method = "GET";
  // The full address, query included.
  QUrl url = {};
  // Sent in this order; "Content-Type" comes from contentType unless set here.
  QList<QPair<QByteArray, QByteArray>> headers = {};
  // Sent as the body, written as JSON; no body when absent.
  std::optional<nlohmann::ordered_json> jsonBody = std::nullopt;
  // Sent as the body unchanged when there is no JSON body (file bytes of an upload).
  std::optional<QByteArray> rawBody = std::nullopt;
  // Told the bytes of the body sent so far and their total while the body goes out.
  std::function<void(qint64 sent, qint64 total)> onSendProgress = nullptr;
  // Told the bytes of the answer received so far and their total (0 when unknown).
  std::function<void(qint64 received, qint64 total)> onReceiveProgress = nullptr;
  // Largest answer body accepted; a larger one (announced or received) aborts the call as
  // badResponse. None: no limit.
  std::optional<qint64> maxResponseBytes = std::nullopt;
  // The answer's body is kept as bytes only (no JSON decoding, data stays null): for files.
  bool rawResponse = false;
  QByteArray contentType = "application/json";
  // Absent: the client's defaults.
  std::optional<std::chrono::milliseconds> connectTimeout = std::nullopt;
  std::optional<std::chrono::milliseconds> sendTimeout = std::nullopt;
  std::optional<std::chrono::milliseconds> receiveTimeout = std::nullopt;
  // Cancelling it aborts the call; none: the call can only end by itself or by close().
  std::shared_ptr<HttpCancelHandle> cancelHandle = nullptr;

  // Replaces or adds a header, keeping the position of a replaced one.
  void setHeader(const QByteArray& name, const QByteArray& value);
  [[nodiscard]] QByteArray header(const QByteArray& name) const;
};

}  // namespace http
