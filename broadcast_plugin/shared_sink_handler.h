#pragma once

#include "platform/engine/event_channel.h"

#include <QMutex>

#include <memory>

namespace zelvaro_broadcast {

// The stream handler of one event channel: it keeps the sink of the current listener, so
// the plug-in can send while somebody listens and drops events otherwise.
class SharedSinkHandler final : public engine::StreamHandler {
 public:
  std::optional<engine::StreamError> onListen(const QVariant& arguments,
                                              std::unique_ptr<engine::EventSink> sink) override;
  std::optional<engine::StreamError> onCancel(const QVariant& arguments) override;

  // Sends an event to the current listener; without one the event is dropped.
  void send(const QVariant& event);

 private:
  QMutex mutex_;
  std::unique_ptr<engine::EventSink> sink_;
};

}  // namespace zelvaro_broadcast
