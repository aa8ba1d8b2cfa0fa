#pragma once

#include <memory>

class QNetworkAccessManager;
class QObject;
class QWebSocket;

namespace http {

// The process-wide factory of HTTP and WebSocket clients. Every network client of the
// application is made here, so a mode can change how clients are made or forbid them.
class HttpOverrides {
 public:
  virtual ~HttpOverrides() = default;

  [[nodiscard]] virtual QNetworkAccessManager* createHttpClient(QObject* parent) = 0;
  [[nodiscard]] virtual QWebSocket* createWebSocket(QObject* parent) = 0;

  // The installed factory; a plain one (certificates verified as the platform does) until
  // another is installed.
  [[nodiscard]] static std::shared_ptr<HttpOverrides> current();
  static void install(std::shared_ptr<HttpOverrides> overrides);
};

// Clients as the platform makes them: TLS certificates are verified by default.
class PlatformHttpOverrides : public HttpOverrides {
 public:
  [[nodiscard]] QNetworkAccessManager* createHttpClient(QObject* parent) override;
  [[nodiscard]] QWebSocket* createWebSocket(QObject* parent) override;
};

}  // namespace http
