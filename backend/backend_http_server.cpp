#include "backend/backend_http_server.h"

#include <QHttpServerRequest>
#include <QMetaEnum>

namespace backend {

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
  switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "UNKNOWN";
  }
}

QByteArray reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

}  // namespace

void ReplyChannel::send(const BackendReply& reply) const {
  if (!isOpen()) return;
  QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                    reasonPhrase(reply.status) + "\r\n";
  head += "Content-Type: " + reply.contentType + "\r\n";
  head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
  head += "Connection: keep-alive\r\n\r\n";
  socket_->write(head);
  socket_->write(reply.body);
}

void ReplyChannel::drop() const {
  if (!isOpen()) return;
  socket_->abort();
}

bool ReplyChannel::isOpen() const {
  return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

BackendHttpServer::BackendHttpServer(RequestCallback onRequest, QObject* parent)
    : QAbstractHttpServer(parent), onRequest_(std::move(onRequest)) {}

void BackendHttpServer::closeConnections() {
  const QList<QPointer<QTcpSocket>> open = std::exchange(sockets_, {});
  for (const QPointer<QTcpSocket>& socket : open) {
    if (socket) socket->abort();
  }
}

bool BackendHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  sockets_.removeAll(nullptr);
  if (!sockets_.contains(socket)) sockets_.append(socket);

  ReceivedRequest received;
  received.method = methodName(request.method());
  received.path = request.url().path();
  received.query = request.query();
  received.headers = request.headers();
  received.body = request.body();
  onRequest_(std::move(received), ReplyChannel(socket));
  return true;
}

void BackendHttpServer::missingHandler(const QHttpServerRequest&, QTcpSocket*) {
  // handleRequest takes every request.
}

}  // namespace backend
