#include "platform/engine/event_channel.h"

#include "platform/engine/method_channel.h"
#include "platform/engine/standard_codec.h"

#include <map>
#include <utility>

namespace engine {
namespace {

const QString kListen = QStringLiteral("listen");
const QString kCancel = QStringLiteral("cancel");

// The newest listening of each channel on each consuming side (UI thread only). Re-listening
// is usually `subscription = channel.listen(...)`: the old subscription dies after the new
// one exists and must then leave the channel's handler and the producer alone.
using ListeningKey = std::pair<const BinaryMessenger*, QString>;

std::map<ListeningKey, quint64>& newestListenings() {
  static std::map<ListeningKey, quint64> listenings;
  return listenings;
}

quint64 nextListeningGeneration() {
  static quint64 generation = 0;
  return ++generation;
}

// The producing side's view of one channel: the handler and the arguments of the listening
// it serves, if any.
struct StreamState {
  std::shared_ptr<StreamHandler> handler;
  std::optional<QVariant> activeArguments;
};

}  // namespace

void EventSink::success(const QVariant& event) const {
  QByteArray envelope;
  try {
    envelope = StandardMethodCodec::encodeSuccessEnvelope(event);
  } catch (const CodecError& e) {
    envelope = StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("encode_error"),
                                                        QString::fromUtf8(e.what()), {});
  }
  messenger_->send(channel_, envelope);
}

void EventSink::error(const QString& code, const QString& message, const QVariant& details) const {
  QByteArray envelope;
  try {
    envelope = StandardMethodCodec::encodeErrorEnvelope(code, message, details);
  } catch (const CodecError&) {
    envelope = StandardMethodCodec::encodeErrorEnvelope(code, message, {});
  }
  messenger_->send(channel_, envelope);
}

// An empty message marks the end of the stream: no envelope is empty.
void EventSink::endOfStream() const { messenger_->send(channel_, QByteArray()); }

EventSubscription::EventSubscription(BinaryMessenger* messenger, QString channel,
                                     QVariant arguments)
    : messenger_(messenger),
      channel_(std::move(channel)),
      arguments_(std::move(arguments)),
      generation_(nextListeningGeneration()) {
  newestListenings()[{messenger_, channel_}] = generation_;
}

EventSubscription::~EventSubscription() { cancel(); }

void EventSubscription::cancel() {
  if (!active_) {
    return;
  }
  active_ = false;
  auto& listenings = newestListenings();
  const auto newest = listenings.find({messenger_, channel_});
  if (newest == listenings.end() || newest->second != generation_) {
    return;  // a newer listening has taken the channel over
  }
  listenings.erase(newest);
  messenger_->setMessageHandler(channel_, {});
  MethodChannel(messenger_, channel_).invokeMethod(kCancel, arguments_);
}

EventChannel::EventChannel(BinaryMessenger* messenger, QString name)
    : messenger_(messenger), name_(std::move(name)) {}

EventChannel::~EventChannel() = default;

void EventChannel::setStreamHandler(std::unique_ptr<StreamHandler> handler) {
  control_.reset();
  if (!handler) {
    return;
  }
  control_ = std::make_unique<MethodChannel>(messenger_, name_);
  auto state = std::make_shared<StreamState>();
  state->handler = std::move(handler);
  control_->setMethodCallHandler([messenger = messenger_, name = name_, state](
                                     const MethodCall& call, const MethodResult& result) {
    std::optional<StreamError> failure;
    if (call.method == kListen) {
      // One listening at a time: a new listen ends the one before it.
      if (auto previous = std::exchange(state->activeArguments, std::nullopt)) {
        (void)state->handler->onCancel(*previous);
      }
      failure =
          state->handler->onListen(call.arguments, std::make_unique<EventSink>(messenger, name));
      if (!failure) {
        state->activeArguments = call.arguments;
      }
    } else if (call.method == kCancel) {
      if (!state->activeArguments) {
        // Nothing to cancel: the listen was refused or a newer one replaced it.
        result.error(QStringLiteral("error"), QStringLiteral("no active stream to cancel"));
        return;
      }
      state->activeArguments.reset();
      failure = state->handler->onCancel(call.arguments);
    } else {
      result.notImplemented();
      return;
    }
    if (failure) {
      result.error(failure->code, failure->message, failure->details);
    } else {
      result.success();
    }
  });
}

std::unique_ptr<EventSubscription> EventChannel::listen(const QVariant& arguments,
                                                        EventCallback onEvent,
                                                        ErrorCallback onError,
                                                        DoneCallback onDone) const {
  messenger_->setMessageHandler(
      name_, [onEvent, onError, onDone](const QByteArray& message, const BinaryReply& reply) {
        reply(std::nullopt);
        if (message.isEmpty()) {
          if (onDone) {
            onDone();
          }
          return;
        }
        MethodReply event;
        try {
          event = StandardMethodCodec::decodeEnvelope(message);
        } catch (const CodecError& e) {
          event = MethodReply::error(QStringLiteral("decode_error"), QString::fromUtf8(e.what()));
        }
        if (event.isSuccess()) {
          if (onEvent) {
            onEvent(event.value);
          }
        } else if (onError) {
          onError(event);
        }
      });
  MethodChannel(messenger_, name_).invokeMethod(kListen, arguments, [onError](MethodReply reply) {
    if (!reply.isSuccess() && onError) {
      onError(reply);
    }
  });
  return std::make_unique<EventSubscription>(messenger_, name_, arguments);
}

}  // namespace engine
