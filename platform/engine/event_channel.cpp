#include "platform/engine/event_channel.h"

#include "platform/engine/method_channel.h"
#include "platform/engine/standard_codec.h"

namespace engine {
namespace {

const QString kListen = QStringLiteral("listen");
const QString kCancel = QStringLiteral("cancel");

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

EventSubscription::EventSubscription(BinaryMessenger* messenger, QString channel, QVariant arguments)
    : messenger_(messenger), channel_(std::move(channel)), arguments_(std::move(arguments)) {}

EventSubscription::~EventSubscription() { cancel(); }

void EventSubscription::cancel() {
  if (!active_) {
    return;
  }
  active_ = false;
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
  control_->setMethodCallHandler([messenger = messenger_, name = name_,
                                  handler = std::shared_ptr<StreamHandler>(std::move(handler))](
                                     const MethodCall& call, const MethodResult& result) {
    std::optional<StreamError> failure;
    if (call.method == kListen) {
      failure = handler->onListen(call.arguments, std::make_unique<EventSink>(messenger, name));
    } else if (call.method == kCancel) {
      failure = handler->onCancel(call.arguments);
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
