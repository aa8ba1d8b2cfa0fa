#include "platform/engine/method_codec.h"

#include "platform/engine/standard_codec.h"

namespace engine {

MethodReply MethodReply::success(QVariant value) {
  MethodReply reply;
  reply.kind = Kind::Success;
  reply.value = std::move(value);
  return reply;
}

MethodReply MethodReply::error(QString code, QString message, QVariant details) {
  MethodReply reply;
  reply.kind = Kind::Error;
  reply.errorCode = std::move(code);
  reply.errorMessage = std::move(message);
  reply.errorDetails = std::move(details);
  return reply;
}

MethodReply MethodReply::notImplemented() { return {}; }

QByteArray StandardMethodCodec::encodeMethodCall(const MethodCall& call) {
  QByteArray out;
  StandardMessageCodec::writeValue(out, call.method);
  StandardMessageCodec::writeValue(out, call.arguments);
  return out;
}

MethodCall StandardMethodCodec::decodeMethodCall(const QByteArray& message) {
  qsizetype pos = 0;
  const QVariant method = StandardMessageCodec::readValue(message, pos);
  if (method.typeId() != QMetaType::QString) {
    throw CodecError("method call without a method name");
  }
  QVariant arguments = StandardMessageCodec::readValue(message, pos);
  if (pos != message.size()) {
    throw CodecError("trailing bytes after method call");
  }
  return {method.toString(), std::move(arguments)};
}

QByteArray StandardMethodCodec::encodeSuccessEnvelope(const QVariant& value) {
  QByteArray out(1, '\0');
  StandardMessageCodec::writeValue(out, value);
  return out;
}

QByteArray StandardMethodCodec::encodeErrorEnvelope(const QString& code, const QString& message,
                                                    const QVariant& details) {
  QByteArray out(1, '\1');
  StandardMessageCodec::writeValue(out, code);
  StandardMessageCodec::writeValue(out, message.isNull() ? QVariant() : QVariant(message));
  StandardMessageCodec::writeValue(out, details);
  return out;
}

MethodReply StandardMethodCodec::decodeEnvelope(const QByteArray& envelope) {
  if (envelope.isEmpty()) {
    throw CodecError("empty reply envelope");
  }
  qsizetype pos = 1;
  MethodReply reply;
  if (envelope.at(0) == '\0') {
    reply = MethodReply::success(StandardMessageCodec::readValue(envelope, pos));
  } else if (envelope.at(0) == '\1') {
    const QVariant code = StandardMessageCodec::readValue(envelope, pos);
    const QVariant message = StandardMessageCodec::readValue(envelope, pos);
    QVariant details = StandardMessageCodec::readValue(envelope, pos);
    if (code.typeId() != QMetaType::QString) {
      throw CodecError("error envelope without an error code");
    }
    reply = MethodReply::error(code.toString(), message.toString(), std::move(details));
  } else {
    throw CodecError("unknown reply envelope");
  }
  if (pos != envelope.size()) {
    throw CodecError("trailing bytes after reply envelope");
  }
  return reply;
}

}  // namespace engine
