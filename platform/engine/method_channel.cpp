#include "platform/engine/method_channel.h"

#include "platform/engine/standard_codec.h"

#include <coroutine>

namespace engine {
namespace {

MethodReply decodeReply(const std::optional<QByteArray>& reply) {
  if (!reply || reply->isEmpty()) {
    return MethodReply::notImplemented();
  }
  try {
    return StandardMethodCodec::decodeEnvelope(*reply);
  } catch (const CodecError& e) {
    return MethodReply::error(QStringLiteral("decode_error"), QString::fromUtf8(e.what()));
  }
}

// Awaits the reply of one method call; resumed on the UI thread.
struct ReplyAwaiter {
  const MethodChannel* channel;
  QString method;
  QVariant arguments;
  MethodReply reply;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    channel->invokeMethod(method, arguments, [this, handle](MethodReply answer) {
      reply = std::move(answer);
      handle.resume();
    });
  }
  MethodReply await_resume() { return std::move(reply); }
};

}  // namespace

void MethodResult::success(const QVariant& value) const {
  try {
    reply_(StandardMethodCodec::encodeSuccessEnvelope(value));
  } catch (const CodecError& e) {
    reply_(StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("encode_error"),
                                                    QString::fromUtf8(e.what()), {}));
  }
}

void MethodResult::error(const QString& code, const QString& message,
                         const QVariant& details) const {
  try {
    reply_(StandardMethodCodec::encodeErrorEnvelope(code, message, details));
  } catch (const CodecError&) {
    reply_(StandardMethodCodec::encodeErrorEnvelope(code, message, {}));
  }
}

void MethodResult::notImplemented() const { reply_(std::nullopt); }

MethodChannel::MethodChannel(BinaryMessenger* messenger, QString name)
    : messenger_(messenger), name_(std::move(name)) {}

MethodChannel::~MethodChannel() {
  if (handlerTicket_ != 0) {
    messenger_->removeMessageHandler(name_, handlerTicket_);
  }
}

void MethodChannel::setMethodCallHandler(Handler handler) {
  if (!handler) {
    handlerTicket_ = 0;
    messenger_->setMessageHandler(name_, {});
    return;
  }
  handlerTicket_ = messenger_->setMessageHandler(
      name_, [handler = std::move(handler)](const QByteArray& message, BinaryReply reply) {
        const MethodResult result(std::move(reply));
        MethodCall call;
        try {
          call = StandardMethodCodec::decodeMethodCall(message);
        } catch (const CodecError& e) {
          result.error(QStringLiteral("decode_error"), QString::fromUtf8(e.what()));
          return;
        }
        try {
          handler(call, result);
        } catch (const std::exception& e) {
          result.error(QStringLiteral("error"), QString::fromUtf8(e.what()));
        } catch (...) {
          result.error(QStringLiteral("error"), QStringLiteral("unknown error"));
        }
      });
}

void MethodChannel::invokeMethod(const QString& method, const QVariant& arguments,
                                 std::function<void(MethodReply)> onReply) const {
  QByteArray message;
  try {
    message = StandardMethodCodec::encodeMethodCall({method, arguments});
  } catch (const CodecError& e) {
    if (onReply) {
      messenger_->postToUi([onReply = std::move(onReply), what = QString::fromUtf8(e.what())] {
        onReply(MethodReply::error(QStringLiteral("encode_error"), what));
      });
    }
    return;
  }
  BinaryReply binaryReply;
  if (onReply) {
    binaryReply = [onReply = std::move(onReply)](std::optional<QByteArray> reply) {
      onReply(decodeReply(reply));
    };
  }
  messenger_->send(name_, message, std::move(binaryReply));
}

QCoro::Task<MethodReply> MethodChannel::call(QString method, QVariant arguments) const {
  // A named awaiter: GCC 12 destroys a braced temporary inside `co_return co_await` twice.
  ReplyAwaiter awaiter{this, std::move(method), std::move(arguments), {}};
  MethodReply reply = co_await awaiter;
  co_return reply;
}

}  // namespace engine
