#include "backend/reply_channel.h"

#include "backend/http_connection.h"

namespace backend {

ReplyChannel::ReplyChannel(HttpConnection* connection, quint64 serial)
    : connection_(connection), serial_(serial) {}

void ReplyChannel::send(const BackendReply& reply) const {
  if (connection_) connection_->answer(serial_, reply);
}

void ReplyChannel::drop() const {
  if (connection_) connection_->drop(serial_);
}

bool ReplyChannel::isOpen() const { return connection_ && connection_->awaitsAnswer(serial_); }

}  // namespace backend
