#include "tests/platform/http/raw_http_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace httptest {

QByteArray RawRequest::header(const QByteArray& name) const {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) {
      return value;
    }
  }
  return {};
}

RawHttpServer::RawHttpServer(Handler handler) : handler_(std::move(handler)) {
  server_.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { onConnection(); });
}

RawHttpServer::~RawHttpServer() { server_.close(); }

QString RawHttpServer::baseUrl() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void RawHttpServer::onConnection() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    ++connections_;
    socket->setParent(this);
    QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
  }
}

void RawHttpServer::onReadable(QTcpSocket* socket) {
  QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
  socket->setProperty("buffer", buffer);
  const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
  if (headerEnd < 0 || socket->property("answered").toBool()) {
    return;
  }
  RawRequest request;
  const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
  const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
  request.method = requestLine.value(0);
  request.target = requestLine.value(1);
  qsizetype contentLength = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) {
      continue;
    }
    const QByteArray name = line.left(colon).trimmed();
    const QByteArray value = line.mid(colon + 1).trimmed();
    request.headers.append({name, value});
    if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
      contentLength = value.toLongLong();
    }
  }
  if (buffer.size() < headerEnd + 4 + contentLength) {
    return;
  }
  request.body = buffer.mid(headerEnd + 4, contentLength);
  socket->setProperty("answered", true);
  requests_.push_back(request);
  answer(socket, handler_(request));
}

void RawHttpServer::answer(QTcpSocket* socket, const RawReply& reply) {
  if (reply.hold) {
    return;
  }
  QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
  head += "Content-Type: " + reply.contentType + "\r\nConnection: close\r\n";
  if (reply.chunks <= 1) {
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    socket->write(head + (reply.sendOnly ? reply.body.left(*reply.sendOnly) : reply.body));
    socket->disconnectFromHost();
    return;
  }
  head += "Transfer-Encoding: chunked\r\n\r\n";
  socket->write(head);
  const qsizetype pieceSize = (reply.body.size() + reply.chunks - 1) / reply.chunks;
  const QPointer<QTcpSocket> guard(socket);
  for (int i = 0; i <= reply.chunks; ++i) {
    const QByteArray piece = reply.body.mid(i * pieceSize, pieceSize);
    QTimer::singleShot(reply.chunkInterval * (i + 1), this, [guard, piece] {
      if (!guard) {
        return;
      }
      guard->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
      if (piece.isEmpty()) {
        guard->disconnectFromHost();
      }
    });
  }
}

}  // namespace httptest
