#include "backend/http_connection.h"

#include <QTcpSocket>

#include <sys/socket.h>

#include <algorithm>
#include <utility>

namespace backend {

namespace {

using Kind = HttpReadStep::Kind;

// How much of a request head is read off the socket at a time, and how much the socket
// buffers unread: together they bound what a connection holds beyond its current request.
constexpr qint64 kHeadChunk = 16 * 1024;
constexpr qint64 kSocketReadBuffer = 256 * 1024;
// Answers not yet taken by the client; no further request is read beyond this.
constexpr qint64 kMaxUnsentBytes = 4 * 1024 * 1024;

QByteArray reasonPhrase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 413:
      return "Payload Too Large";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Status";
  }
}

}  // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, ConnectionLimits limits,
                               RequestCallback onRequest, QObject* parent)
    : QObject(parent),
      socket_(socket),
      limits_(limits),
      onRequest_(std::move(onRequest)),
      reader_(limits.reader) {
  socket_->setParent(this);
  socket_->setReadBufferSize(kSocketReadBuffer);
  idleTimer_.setSingleShot(true);
  connect(&idleTimer_, &QTimer::timeout, this, &HttpConnection::onIdle);
  connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
  connect(socket_, &QTcpSocket::bytesWritten, this, &HttpConnection::finishWriting);
  connect(socket_, &QTcpSocket::disconnected, this, &HttpConnection::onDisconnected);
  idleTimer_.start(limits_.idleTimeout);
  // Bytes may have arrived before the signals were connected.
  QMetaObject::invokeMethod(this, &HttpConnection::readRequests, Qt::QueuedConnection);
}

void HttpConnection::answer(quint64 serial, const BackendReply& reply) {
  if (!awaitsAnswer(serial)) return;
  write(reply, keepAlive_);
  if (!keepAlive_) {
    closeAfterWriting();
    return;
  }
  state_ = State::reading;
  idleTimer_.start(limits_.idleTimeout);
  // Not from here: the answer may come from inside readRequests (a route answering at once).
  QMetaObject::invokeMethod(this, &HttpConnection::readRequests, Qt::QueuedConnection);
}

void HttpConnection::drop(quint64 serial) {
  if (awaitsAnswer(serial)) abort();
}

bool HttpConnection::awaitsAnswer(quint64 serial) const {
  return state_ == State::answering && serial == serial_ &&
         socket_->state() == QAbstractSocket::ConnectedState;
}

void HttpConnection::abort() {
  if (state_ == State::closed) return;
  socket_->abort();
  onDisconnected();
}

void HttpConnection::onReadyRead() {
  if (state_ == State::closing) {
    socket_->skip(socket_->bytesAvailable());
    return;
  }
  readRequests();
}

void HttpConnection::readRequests() {
  while (state_ == State::reading) {
    if (socket_->bytesToWrite() > kMaxUnsentBytes) return;  // bytesWritten resumes
    HttpReadStep step = reader_.next();
    switch (step.kind) {
      case Kind::needMore: {
        const qint64 available = socket_->bytesAvailable();
        if (available <= 0) return;
        const qint64 wanted = reader_.bodyBytesWanted();
        reader_.append(socket_->read(std::min(available, wanted > 0 ? wanted : kHeadChunk)));
        break;
      }
      case Kind::continueExpected:
        socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
        break;
      case Kind::refused:
        refuse(step.status, step.message);
        return;
      case Kind::request:
        dispatch(std::move(step));
        break;  // an answer given at once lets the next request be read
    }
  }
}

void HttpConnection::dispatch(HttpReadStep step) {
  state_ = State::answering;
  idleTimer_.stop();
  keepAlive_ = step.keepAlive;
  answerWithoutBody_ = step.request.method == "HEAD";
  onRequest_(std::move(step.request), ReplyChannel(this, ++serial_));
}

void HttpConnection::refuse(int status, const QString& message) {
  write(BackendReply::error(status, message), /*keepAlive=*/false);
  closeAfterWriting();
}

void HttpConnection::write(const BackendReply& reply, bool keepAlive) {
  QByteArray head =
      "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
  head += "Content-Type: " + reply.contentType + "\r\n";
  head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  socket_->write(head);
  // The answer to a HEAD has the head of an answer only; a body would be read as the start
  // of the next answer.
  if (!std::exchange(answerWithoutBody_, false)) socket_->write(reply.body);
}

void HttpConnection::closeAfterWriting() {
  state_ = State::closing;
  // Bounds how long a client may keep sending into a closing connection.
  idleTimer_.start(limits_.idleTimeout);
  finishWriting();
}

void HttpConnection::finishWriting() {
  if (state_ == State::reading) {
    readRequests();
    return;
  }
  if (state_ != State::closing) return;
  socket_->skip(socket_->bytesAvailable());
  if (socket_->bytesToWrite() > 0 || halfClosed_) return;
  halfClosed_ = true;
  // Half-close: the client reads the answer to its end, then closes its side, which ends
  // the connection (onDisconnected).
  ::shutdown(static_cast<int>(socket_->socketDescriptor()), SHUT_WR);
}

void HttpConnection::onIdle() {
  if (state_ == State::reading && reader_.hasPartialRequest()) {
    refuse(408,
           QStringLiteral("No complete request within %1 ms").arg(limits_.idleTimeout.count()));
    return;
  }
  socket_->disconnectFromHost();
  onDisconnected();
}

void HttpConnection::onDisconnected() {
  if (state_ == State::closed) return;
  state_ = State::closed;
  idleTimer_.stop();
  deleteLater();
}

}  // namespace backend
