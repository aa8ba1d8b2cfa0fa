#pragma once

// Plain HTTP calls to the server under test through QNetworkAccessManager, run on the
// event loop until they finish.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPair>
#include <QPointer>
#include <QString>

#include <memory>

namespace backendtest {

using Headers = QList<QPair<QByteArray, QByteArray>>;

struct HttpResult {
  int status = 0;  // 0 without an HTTP answer
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  QByteArray body;
  Headers headers;

  [[nodiscard]] nlohmann::ordered_json json() const;
  // The value of an answer header, its name matched ignoring case; empty when absent.
  [[nodiscard]] QByteArray header(const QByteArray& name) const;
};

class HttpProbe final {
 public:
  // Starts a call and returns its reply without waiting.
  QNetworkReply* start(const QByteArray& method, const QString& url, const QByteArray& body = {},
                       const Headers& headers = {});
  // Starts a call and runs the event loop until it finishes.
  HttpResult call(const QByteArray& method, const QString& url, const QByteArray& body = {},
                  const Headers& headers = {});
  HttpResult postJson(const QString& url, const nlohmann::ordered_json& body,
                      const Headers& headers = {});
  HttpResult get(const QString& url, const Headers& headers = {});

  // Waits for a started reply.
  static HttpResult finish(QNetworkReply* reply);

 private:
  QNetworkAccessManager manager_;
};

}  // namespace backendtest
