#pragma once

#include "backend/local_backend.h"

#include <QPointer>

namespace backend {

class HttpConnection;

// The way back to the client of one request. An answer can come at once, later (delays,
// held requests) or never; a connection the client closed meanwhile, or one that has
// already answered this request, is skipped quietly.
class ReplyChannel final {
 public:
  ReplyChannel(HttpConnection* connection, quint64 serial);

  void send(const BackendReply& reply) const;
  // Closes the connection without a byte of answer.
  void drop() const;
  [[nodiscard]] bool isOpen() const;

 private:
  QPointer<HttpConnection> connection_;
  quint64 serial_ = 0;
};

}  // namespace backend
