#include "platform/http/http_overrides.h"

#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QWebSocket>

namespace http {
namespace {

QMutex& overridesMutex() {
  static QMutex mutex;
  return mutex;
}

std::shared_ptr<HttpOverrides>& installed() {
  static std::shared_ptr<HttpOverrides> overrides = std::make_shared<PlatformHttpOverrides>();
  return overrides;
}

}  // namespace

std::shared_ptr<HttpOverrides> HttpOverrides::current() {
  QMutexLocker lock(&overridesMutex());
  return installed();
}

void HttpOverrides::install(std::shared_ptr<HttpOverrides> overrides) {
  QMutexLocker lock(&overridesMutex());
  installed() = overrides ? std::move(overrides) : std::make_shared<PlatformHttpOverrides>();
}

QNetworkAccessManager* PlatformHttpOverrides::createHttpClient(QObject* parent) {
  return new QNetworkAccessManager(parent);
}

QWebSocket* PlatformHttpOverrides::createWebSocket(QObject* parent) {
  return new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, parent);
}

}  // namespace http
