#pragma once

#include "platform/engine/binary_messenger.h"
#include "platform/engine/engine_export.h"
#include "platform/engine/method_channel.h"

#include <functional>
#include <memory>
#include <optional>

namespace engine {

// Sends the events of one listening. Callable from any thread: events reach the listener on
// the UI thread in the order they were sent.
class ZELVARO_ENGINE_EXPORT EventSink final {
 public:
  EventSink(BinaryMessenger* messenger, QString channel)
      : messenger_(messenger), channel_(std::move(channel)) {}

  void success(const QVariant& event) const;
  void error(const QString& code, const QString& message = {}, const QVariant& details = {}) const;
  void endOfStream() const;

 private:
  BinaryMessenger* messenger_;
  QString channel_;
};

// The error a stream handler gives back to a listen or cancel request.
struct StreamError {
  QString code;
  QString message;
  QVariant details;
};

// The producing side of an event channel.
class ZELVARO_ENGINE_EXPORT StreamHandler {
 public:
  virtual ~StreamHandler() = default;
  // A listener arrived; the handler keeps the sink as long as it sends events.
  virtual std::optional<StreamError> onListen(const QVariant& arguments,
                                              std::unique_ptr<EventSink> sink) = 0;
  virtual std::optional<StreamError> onCancel(const QVariant& arguments) = 0;
};

// A listening on the consuming side; destroying it cancels it. A subscription that a newer
// listen on the same channel and side has replaced does nothing when it goes.
class ZELVARO_ENGINE_EXPORT EventSubscription final {
 public:
  EventSubscription(BinaryMessenger* messenger, QString channel, QVariant arguments);
  ~EventSubscription();
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;

  // Stops receiving and asks the producing side to cancel. Further calls do nothing.
  void cancel();

 private:
  BinaryMessenger* messenger_;
  QString channel_;
  QVariant arguments_;
  quint64 generation_;
  bool active_ = true;
};

// A named event channel. The producing side sets a stream handler; the consuming side
// listens. Events, errors and the end of the stream travel as reply envelopes on the
// channel's name; "listen" and "cancel" are method calls the other way.
class ZELVARO_ENGINE_EXPORT EventChannel final {
 public:
  using EventCallback = std::function<void(const QVariant& event)>;
  using ErrorCallback = std::function<void(const MethodReply& error)>;
  using DoneCallback = std::function<void()>;

  EventChannel(BinaryMessenger* messenger, QString name);
  ~EventChannel();
  EventChannel(const EventChannel&) = delete;
  EventChannel& operator=(const EventChannel&) = delete;

  [[nodiscard]] const QString& name() const { return name_; }

  // Producing side. The channel owns the handler; an empty pointer removes it. A listen that
  // arrives while another listening is active cancels that one first.
  void setStreamHandler(std::unique_ptr<StreamHandler> handler);

  // Consuming side. Only one listening per channel and side: a new one replaces the old.
  // A refused listen request arrives as an error.
  [[nodiscard]] std::unique_ptr<EventSubscription> listen(const QVariant& arguments,
                                                          EventCallback onEvent,
                                                          ErrorCallback onError = {},
                                                          DoneCallback onDone = {}) const;

 private:
  BinaryMessenger* messenger_;
  QString name_;
  std::unique_ptr<MethodChannel> control_;  // answers listen and cancel
};

}  // namespace engine
