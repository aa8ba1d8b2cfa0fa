#include "broadcast_plugin/shared_sink_handler.h"

#include <QMutexLocker>

namespace zelvaro_broadcast {

std::optional<engine::StreamError> SharedSinkHandler::onListen(
    const QVariant&, std::unique_ptr<engine::EventSink> sink) {
  QMutexLocker lock(&mutex_);
  sink_ = std::move(sink);
  return std::nullopt;
}

std::optional<engine::StreamError> SharedSinkHandler::onCancel(const QVariant&) {
  QMutexLocker lock(&mutex_);
  sink_.reset();
  return std::nullopt;
}

void SharedSinkHandler::send(const QVariant& event) {
  QMutexLocker lock(&mutex_);
  if (sink_) {
    sink_->success(event);
  }
}

}  // namespace zelvaro_broadcast
