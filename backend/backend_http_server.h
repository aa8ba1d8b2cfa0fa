#pragma once

#include "backend/local_backend.h"

#include <QAbstractHttpServer>
#include <QPointer>
#include <QTcpSocket>

#include <functional>

namespace backend {

// The way back to the client of one request. Writes the HTTP answer itself, so an answer
// can come at once, later (delays, held requests) or never; a connection the client
// closed meanwhile is skipped quietly.
class ReplyChannel final {
 public:
  explicit ReplyChannel(QTcpSocket* socket) : socket_(socket) {}

  void send(const BackendReply& reply) const;
  // Closes the connection without a byte of answer.
  void drop() const;
  [[nodiscard]] bool isOpen() const;

 private:
  QPointer<QTcpSocket> socket_;
};

// Accepts connections on 127.0.0.1 and hands every request, fully read, to one callback;
// routing, scripts and the answer are the callback's business.
class BackendHttpServer final : public QAbstractHttpServer {
  Q_OBJECT

 public:
  using RequestCallback = std::function<void(ReceivedRequest, ReplyChannel)>;

  explicit BackendHttpServer(RequestCallback onRequest, QObject* parent = nullptr);

  // Closes every open connection (the listening sockets stay).
  void closeConnections();

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  RequestCallback onRequest_;
  QList<QPointer<QTcpSocket>> sockets_;
};

}  // namespace backend
