#pragma once

#include "backend/local_backend.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace backend {

// The bounds of one request as it is read off the socket.
struct HttpReaderLimits final {
  qint64 maxBodyBytes = 0;
  // Request line and headers together, blank line included.
  qsizetype maxHeadBytes = 64 * 1024;
  int maxHeaders = 100;
};

// What the bytes read so far amount to.
struct HttpReadStep final {
  enum class Kind {
    needMore,          // an unfinished request: wait for more bytes
    continueExpected,  // the head asks for "100 Continue" before the client sends its body
    request,           // a complete request
    refused,           // not a request this server takes: answer `status` and close
  };

  Kind kind = Kind::needMore;
  ReceivedRequest request = {};
  bool keepAlive = true;  // request: the client keeps the connection for further requests
  int status = 0;         // refused: 400, 413, 431, 501 or 505
  QString message = {};   // refused: why, for the answer's body
};

// Reads HTTP/1.1 requests from the bytes of one connection, one after another. Bodies are
// framed by Content-Length only (the clients of this server never send chunked bodies);
// every size is checked before bytes are kept, so a request beyond the bounds costs no
// more memory than the bounds.
class HttpRequestReader final {
 public:
  explicit HttpRequestReader(HttpReaderLimits limits) : limits_(limits) {}

  void append(const QByteArray& bytes) { buffer_.append(bytes); }
  [[nodiscard]] HttpReadStep next();
  // Whether bytes of a request not yet complete are buffered.
  [[nodiscard]] bool hasPartialRequest() const { return !buffer_.isEmpty() || head_.has_value(); }
  // How many more body bytes the current request needs; 0 while its head is unfinished.
  [[nodiscard]] qint64 bodyBytesWanted() const;

 private:
  struct Head {
    ReceivedRequest request;
    qint64 bodyLength = 0;
    bool keepAlive = true;
    bool expectsContinue = false;
  };

  [[nodiscard]] HttpReadStep readHead();
  [[nodiscard]] HttpReadStep parseHead(const QByteArray& head);
  [[nodiscard]] HttpReadStep readBody();

  HttpReaderLimits limits_;
  QByteArray buffer_;
  qsizetype scanned_ = 0;  // bytes of buffer_ already searched for the blank line
  std::optional<Head> head_;
};

}  // namespace backend
