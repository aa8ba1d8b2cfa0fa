#pragma once

// A plain TCP client for what QNetworkAccessManager will not send: malformed heads,
// half-finished requests, connections that say nothing. Runs on the event loop, which the
// in-process server shares.

#include <QByteArray>
#include <QTcpSocket>

#include <chrono>

namespace backendtest {

class RawConnection final {
 public:
  // Connects to 127.0.0.1:port (a connection waiting in the server's listen queue counts).
  explicit RawConnection(quint16 port);

  [[nodiscard]] bool isConnected() const;
  void send(const QByteArray& bytes);
  // Runs the event loop until the server has closed the connection; false on time-out.
  bool waitUntilClosed(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Runs the event loop until a whole answer arrived (head and Content-Length body) and
  // takes it; its status, 0 when none came in time.
  int waitForAnswer(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // The body of the last answer waitForAnswer took.
  [[nodiscard]] const QByteArray& answerBody() const { return answerBody_; }

 private:
  void readAvailable();

  QTcpSocket socket_;
  QByteArray received_;
  QByteArray answerBody_;
};

// The bytes of a request with a Content-Length of its body.
[[nodiscard]] QByteArray rawRequest(const QByteArray& method, const QByteArray& target,
                                    const QByteArray& body = {});

}  // namespace backendtest
