#include "tests/backend/raw_connection.h"

#include "tests/support/event_loop.h"

#include <QHostAddress>

namespace backendtest {

RawConnection::RawConnection(quint16 port) {
  socket_.connectToHost(QHostAddress::LocalHost, port);
  testsupport::waitUntil([this] { return isConnected(); });
}

bool RawConnection::isConnected() const {
  return socket_.state() == QAbstractSocket::ConnectedState;
}

void RawConnection::send(const QByteArray& bytes) {
  socket_.write(bytes);
  socket_.flush();
}

bool RawConnection::waitUntilClosed(std::chrono::milliseconds timeout) {
  return testsupport::waitUntil(
      [this] {
        readAvailable();
        return socket_.state() == QAbstractSocket::UnconnectedState;
      },
      timeout);
}

int RawConnection::waitForAnswer(std::chrono::milliseconds timeout) {
  int status = 0;
  testsupport::waitUntil(
      [&] {
        readAvailable();
        const qsizetype headEnd = received_.indexOf("\r\n\r\n");
        if (headEnd < 0) return false;
        const QByteArray head = received_.left(headEnd);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n')) {
          if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
        }
        if (received_.size() < headEnd + 4 + length) return false;
        status = head.mid(9, 3).toInt();  // "HTTP/1.1 200 OK"
        answerBody_ = received_.mid(headEnd + 4, length);
        received_.remove(0, headEnd + 4 + length);
        return true;
      },
      timeout);
  return status;
}

void RawConnection::readAvailable() { received_ += socket_.readAll(); }

QByteArray rawRequest(const QByteArray& method, const QByteArray& target, const QByteArray& body) {
  return method + ' ' + target +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\n\r\n" + body;
}

}  // namespace backendtest
