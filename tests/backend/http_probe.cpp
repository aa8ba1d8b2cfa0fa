#include "tests/backend/http_probe.h"

#include "tests/support/event_loop.h"

#include <QNetworkRequest>

#include <stdexcept>

namespace backendtest {

nlohmann::ordered_json HttpResult::json() const {
  return nlohmann::ordered_json::parse(body.toStdString());
}

QByteArray HttpResult::header(const QByteArray& name) const {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

QNetworkReply* HttpProbe::start(const QByteArray& method, const QString& url,
                                const QByteArray& body, const Headers& headers) {
  QNetworkRequest request{QUrl(url)};
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  for (const auto& [name, value] : headers) request.setRawHeader(name, value);
  return manager_.sendCustomRequest(request, method, body);
}

HttpResult HttpProbe::call(const QByteArray& method, const QString& url, const QByteArray& body,
                           const Headers& headers) {
  return finish(start(method, url, body, headers));
}

HttpResult HttpProbe::postJson(const QString& url, const nlohmann::ordered_json& body,
                               const Headers& headers) {
  return call("POST", url, QByteArray::fromStdString(body.dump()), headers);
}

HttpResult HttpProbe::get(const QString& url, const Headers& headers) {
  return call("GET", url, {}, headers);
}

HttpResult HttpProbe::finish(QNetworkReply* reply) {
  std::unique_ptr<QNetworkReply> owned(reply);
  if (!testsupport::waitUntil([reply] { return reply->isFinished(); })) {
    throw std::runtime_error("the HTTP call did not finish");
  }
  HttpResult result;
  result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  result.error = reply->error();
  result.body = reply->readAll();
  result.headers = reply->rawHeaderPairs();
  return result;
}

}  // namespace backendtest
