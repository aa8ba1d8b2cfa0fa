#pragma once

#include "platform/engine/engine_export.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace engine {

struct MethodCall {
  QString method;
  QVariant arguments;
};

// The answer to a method call: a success value, an error, or "not implemented"
// (the receiving side has no handler for the channel or the method).
struct ZELVARO_ENGINE_EXPORT MethodReply {
  enum class Kind { Success, Error, NotImplemented };

  Kind kind = Kind::NotImplemented;
  QVariant value;  // success value
  QString errorCode;
  QString errorMessage;
  QVariant errorDetails;

  [[nodiscard]] static MethodReply success(QVariant value = {});
  [[nodiscard]] static MethodReply error(QString code, QString message = {}, QVariant details = {});
  [[nodiscard]] static MethodReply notImplemented();

  [[nodiscard]] bool isSuccess() const { return kind == Kind::Success; }
  [[nodiscard]] bool isError() const { return kind == Kind::Error; }
  [[nodiscard]] bool isNotImplemented() const { return kind == Kind::NotImplemented; }
};

// Method calls and their envelopes in the standard codec:
//   call     = value(method name) value(arguments)
//   success  = 0x00 value
//   error    = 0x01 value(code) value(message or null) value(details)
class ZELVARO_ENGINE_EXPORT StandardMethodCodec final {
 public:
  [[nodiscard]] static QByteArray encodeMethodCall(const MethodCall& call);
  [[nodiscard]] static MethodCall decodeMethodCall(const QByteArray& message);

  [[nodiscard]] static QByteArray encodeSuccessEnvelope(const QVariant& value);
  [[nodiscard]] static QByteArray encodeErrorEnvelope(const QString& code, const QString& message,
                                                      const QVariant& details);
  // Decodes a success or error envelope; throws CodecError on anything else.
  [[nodiscard]] static MethodReply decodeEnvelope(const QByteArray& envelope);
};

}  // namespace engine
