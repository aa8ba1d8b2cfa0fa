#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <exception>
#include <memory>
#include <vector>

#include "backend/local_backend.h"
#include "data_framework/provider/zym_data_provider.h"
#include "tests/support/event_loop.h"

namespace servicetest {

// An address on which nothing listens: connections are refused by the system.
inline QString refusingAddress() {
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  const QString address = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
  server.close();
  return address;
}

// Accepts connections and never answers a byte.
class SilentServer final {
 public:
  SilentServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (auto* socket = server_.nextPendingConnection()) sockets_.push_back(socket);
    });
  }
  [[nodiscard]] QString address() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
  }
  [[nodiscard]] int accepted() const { return static_cast<int>(sockets_.size()); }

 private:
  QTcpServer server_;
  std::vector<QTcpSocket*> sockets_;
};

// The failure of a real call of the data provider to the address, or null when it succeeded.
inline std::exception_ptr failureOfCall(const QString& url) {
  auto provider = std::make_shared<zym::ZymDataProvider>(QStringLiteral("1.0.0"));
  try {
    zym::ZymBaseRequestOptions options;
    options.timeout = std::chrono::milliseconds(3000);
    (void)testsupport::runTask(
        provider->baseRequest(QStringLiteral("Probe"), QStringLiteral("GET"), url, options));
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace servicetest
