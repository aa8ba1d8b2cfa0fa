#pragma once

#include "backend/http_request_reader.h"
#include "backend/local_backend.h"
#include "backend/reply_channel.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QTcpSocket;

namespace backend {

struct ConnectionLimits final {
  HttpReaderLimits reader = {};
  // How long the connection may go without a complete request: idle between requests or
  // stalled in the middle of one.
  std::chrono::milliseconds idleTimeout{30000};
};

// One client connection: reads its requests one at a time, hands each to the callback and
// reads the next only once that one is answered, so answers keep the order of requests
// and a client that floods the connection is held back by TCP instead of by memory. A
// connection without a complete request for the idle time-out is closed (408 when it had
// started one); a request beyond the bounds is refused and the connection closed.
class HttpConnection final : public QObject {
  Q_OBJECT

 public:
  using RequestCallback = std::function<void(ReceivedRequest, ReplyChannel)>;

  // Takes the connected socket over.
  HttpConnection(QTcpSocket* socket, ConnectionLimits limits, RequestCallback onRequest,
                 QObject* parent = nullptr);

  // Writes the answer of request `serial`; ignored unless that request awaits its answer.
  void answer(quint64 serial, const BackendReply& reply);
  // Closes the connection without answering request `serial` (same condition).
  void drop(quint64 serial);
  [[nodiscard]] bool awaitsAnswer(quint64 serial) const;
  // Closes the connection at once, whatever it is doing.
  void abort();

 private:
  enum class State {
    reading,    // reading a request (or waiting for one)
    answering,  // a request is with the routes; nothing more is read until it is answered
    closing,    // the last answer is written; the rest the client sends is discarded
    closed,
  };

  void onReadyRead();
  void readRequests();
  void dispatch(HttpReadStep step);
  void refuse(int status, const QString& message);
  void write(const BackendReply& reply, bool keepAlive);
  // Closes after the answer is out, reading what the client still sends: closing with
  // unread bytes would reset the connection and could destroy the answer in flight.
  void closeAfterWriting();
  void finishWriting();
  void onIdle();
  void onDisconnected();

  QTcpSocket* socket_;
  ConnectionLimits limits_;
  RequestCallback onRequest_;
  HttpRequestReader reader_;
  QTimer idleTimer_;
  State state_ = State::reading;
  quint64 serial_ = 0;
  bool keepAlive_ = true;
  bool answerWithoutBody_ = false;
  bool halfClosed_ = false;
};

}  // namespace backend
