#include "tests/platform/updater/https_test_server.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QWebSocket>

#include <stdexcept>

namespace updatertest {
namespace {

class TrustingAccessManager final : public QNetworkAccessManager {
 public:
  TrustingAccessManager(QSslCertificate certificate, QObject* parent)
      : QNetworkAccessManager(parent), certificate_(std::move(certificate)) {}

 protected:
  QNetworkReply* createRequest(Operation op, const QNetworkRequest& original,
                               QIODevice* outgoingData) override {
    QNetworkRequest request(original);
    QSslConfiguration configuration = request.sslConfiguration();
    configuration.addCaCertificate(certificate_);
    request.setSslConfiguration(configuration);
    return QNetworkAccessManager::createRequest(op, request, outgoingData);
  }

 private:
  QSslCertificate certificate_;
};

QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read " + path.toStdString());
  return file.readAll();
}

}  // namespace

TestCertificate TestCertificate::generate() {
  QTemporaryDir dir;
  const QString key = dir.filePath(QStringLiteral("key.pem"));
  const QString cert = dir.filePath(QStringLiteral("cert.pem"));
  QProcess openssl;
  openssl.start(
      QStringLiteral("openssl"),
      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
       QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE")});
  if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
    throw std::runtime_error("openssl could not make a test certificate: " +
                             openssl.readAllStandardError().toStdString());
  }
  TestCertificate result;
  result.certificate = QSslCertificate(readFile(cert), QSsl::Pem);
  result.key = QSslKey(readFile(key), QSsl::Ec, QSsl::Pem);
  if (result.certificate.isNull() || result.key.isNull()) {
    throw std::runtime_error("the test certificate cannot be read");
  }
  return result;
}

QNetworkAccessManager* TrustingHttpOverrides::createHttpClient(QObject* parent) {
  return new TrustingAccessManager(certificate_, parent);
}

QWebSocket* TrustingHttpOverrides::createWebSocket(QObject* parent) {
  return new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, parent);
}

ScopedTrust::ScopedTrust(const QSslCertificate& certificate) {
  http::HttpOverrides::install(std::make_shared<TrustingHttpOverrides>(certificate));
}

ScopedTrust::~ScopedTrust() { http::HttpOverrides::install(nullptr); }

HttpsTestServer::HttpsTestServer(TestCertificate certificate)
    : certificate_(std::move(certificate)) {
  if (!listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("cannot listen");
}

QString HttpsTestServer::baseUrl() const {
  return QStringLiteral("https://127.0.0.1:%1").arg(serverPort());
}

void HttpsTestServer::incomingConnection(qintptr descriptor) {
  auto* socket = new QSslSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  socket->setLocalCertificate(certificate_.certificate);
  socket->setPrivateKey(certificate_.key);
  auto buffer = std::make_shared<QByteArray>();
  connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
  connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
    *buffer += socket->readAll();
    const qsizetype end = buffer->indexOf("\r\n\r\n");
    if (end < 0) return;
    const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
    buffer->clear();
    const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
    counts_[path] += 1;
    const auto found = files_.constFind(path);
    QByteArray answer;
    if (requestLine.value(0) != "GET" || found == files_.constEnd()) {
      answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
      const ServedFile& file = *found;
      answer = "HTTP/1.1 200 OK\r\nContent-Type: " + file.contentType +
               "\r\nContent-Length: " + QByteArray::number(file.body.size()) +
               "\r\nConnection: close\r\n\r\n" +
               (file.truncateAt ? file.body.left(*file.truncateAt) : file.body);
    }
    socket->write(answer);
    socket->disconnectFromHost();
  });
  socket->startServerEncryption();
}

}  // namespace updatertest
