#include "backend/backend_http_server.h"

#include <QTcpSocket>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace backend {

namespace {

// Descriptors left to the rest of the process (database, logs, the client side of
// in-process tests) when the connection bound is fitted to the descriptor limit.
constexpr rlim_t kReservedDescriptors = 64;
// After a failed accept (descriptors or memory ran out), accepting rests this long.
constexpr std::chrono::milliseconds kAcceptPause{100};

int fittedToDescriptorLimit(int wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  const rlim_t available = limit.rlim_cur > 2 * kReservedDescriptors
                               ? limit.rlim_cur - kReservedDescriptors
                               : limit.rlim_cur / 2;
  return static_cast<int>(
      std::clamp<rlim_t>(available, 1, static_cast<rlim_t>(std::max(wanted, 1))));
}

}  // namespace

BackendHttpServer::BackendHttpServer(ConnectionLimits limits, int maxConnections,
                                     RequestCallback onRequest, QObject* parent)
    : QTcpServer(parent),
      limits_(limits),
      maxConnections_(fittedToDescriptorLimit(maxConnections)),
      onRequest_(std::move(onRequest)) {
  connect(this, &QTcpServer::acceptError, this, &BackendHttpServer::onAcceptError);
}

BackendHttpServer::~BackendHttpServer() {
  // The connections go first, while this object can still count their closing.
  close();
  const QList<HttpConnection*> open = findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly);
  qDeleteAll(open);
}

quint16 BackendHttpServer::listenOn(const QHostAddress& address, quint16 port) {
  if (!listen(address, port)) return 0;
  return serverPort();
}

void BackendHttpServer::closeConnections() {
  const QList<QPointer<HttpConnection>> open = std::exchange(connections_, {});
  for (const QPointer<HttpConnection>& connection : open) {
    if (connection) connection->abort();
  }
}

void BackendHttpServer::incomingConnection(qintptr descriptor) {
  auto* socket = new QTcpSocket;
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    ::close(static_cast<int>(descriptor));
    return;
  }
  auto* connection = new HttpConnection(socket, limits_, onRequest_, this);
  connections_.removeAll(nullptr);
  connections_.append(connection);
  ++openConnections_;
  connect(connection, &QObject::destroyed, this, &BackendHttpServer::onConnectionClosed);
  // Paused, the listening socket is not watched: further clients wait in the kernel's
  // queue instead of costing descriptors.
  if (openConnections_ >= maxConnections_) pauseAccepting();
}

void BackendHttpServer::onConnectionClosed() {
  --openConnections_;
  if (openConnections_ < maxConnections_ && isListening()) resumeAccepting();
}

void BackendHttpServer::onAcceptError() {
  pauseAccepting();
  QTimer::singleShot(kAcceptPause, this, [this] {
    if (openConnections_ < maxConnections_ && isListening()) resumeAccepting();
  });
}

}  // namespace backend
