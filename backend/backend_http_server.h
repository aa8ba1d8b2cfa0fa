#pragma once

#include "backend/http_connection.h"

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>

namespace backend {

// Accepts connections on 127.0.0.1 and hands every request, fully read, to one callback;
// routing, scripts and the answer are the callback's business.
//
// Our own small HTTP/1.1 reading (HttpConnection) rather than QAbstractHttpServer: the
// latter (Qt 6.4) buffers a whole body before anyone can refuse it, takes any
// Content-Length, and has no time-outs or bound on connections. Without that bound, clients
// that hold connections open exhaust the descriptors, after which every failing accept
// wakes the event loop again: the server spins at full CPU and serves nobody.
class BackendHttpServer final : public QTcpServer {
  Q_OBJECT

 public:
  using RequestCallback = HttpConnection::RequestCallback;

  // At most `maxConnections` connections are open at once (fewer when the process may not
  // open that many descriptors); further clients wait in the listen queue until one closes.
  BackendHttpServer(ConnectionLimits limits, int maxConnections, RequestCallback onRequest,
                    QObject* parent = nullptr);
  ~BackendHttpServer() override;

  // Listens on `address`; port 0 picks a free port. The bound port, 0 on failure.
  [[nodiscard]] quint16 listenOn(const QHostAddress& address, quint16 port);
  // Closes every open connection (the listening socket stays).
  void closeConnections();
  [[nodiscard]] int connectionCount() const { return openConnections_; }

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  void onConnectionClosed();
  void onAcceptError();

  ConnectionLimits limits_;
  int maxConnections_;
  RequestCallback onRequest_;
  QList<QPointer<HttpConnection>> connections_;
  int openConnections_ = 0;
};

}  // namespace backend
