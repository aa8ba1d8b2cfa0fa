#pragma once

#include "platform/http/http_overrides.h"

#include <QByteArray>
#include <QHash>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

#include <memory>
#include <optional>

namespace updatertest {

// A certificate for 127.0.0.1 and its key, made with openssl for this test run.
struct TestCertificate {
  QSslCertificate certificate;
  QSslKey key;

  // Throws std::runtime_error when openssl is missing or fails.
  [[nodiscard]] static TestCertificate generate();
};

// Clients that trust `certificate` besides the system's authorities; installed for a test only.
class TrustingHttpOverrides final : public http::HttpOverrides {
 public:
  explicit TrustingHttpOverrides(QSslCertificate certificate)
      : certificate_(std::move(certificate)) {}
  [[nodiscard]] QNetworkAccessManager* createHttpClient(QObject* parent) override;
  [[nodiscard]] QWebSocket* createWebSocket(QObject* parent) override;

 private:
  QSslCertificate certificate_;
};

// Installs TrustingHttpOverrides for its lifetime, then the platform's clients again.
class ScopedTrust final {
 public:
  explicit ScopedTrust(const QSslCertificate& certificate);
  ~ScopedTrust();
};

struct ServedFile {
  QByteArray body;
  QByteArray contentType = "application/octet-stream";
  // Announce the whole body but send only this many bytes, then close.
  std::optional<qsizetype> truncateAt;
};

// A small HTTPS/1.1 server on 127.0.0.1: GET of a served path answers its file, anything else
// 404; one request per connection.
class HttpsTestServer final : public QTcpServer {
 public:
  explicit HttpsTestServer(TestCertificate certificate);

  void serve(const QString& path, ServedFile file) { files_.insert(path, std::move(file)); }
  [[nodiscard]] QString baseUrl() const;
  [[nodiscard]] int requestCount(const QString& path) const { return counts_.value(path); }

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  TestCertificate certificate_;
  QHash<QString, ServedFile> files_;
  QHash<QString, int> counts_;
};

}  // namespace updatertest
