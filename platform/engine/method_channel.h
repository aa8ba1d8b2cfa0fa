#pragma once

#include "platform/engine/binary_messenger.h"
#include "platform/engine/engine_export.h"
#include "platform/engine/method_codec.h"

#include <QCoroTask>

#include <functional>

namespace engine {

// The answer object handed to a method-call handler. Copies share one answer: the first
// success, error or notImplemented counts and later ones are ignored. It may be answered
// from any thread; the caller receives the answer on the UI thread. A result that is never
// answered leaves the caller waiting.
class ZELVARO_ENGINE_EXPORT MethodResult final {
 public:
  explicit MethodResult(BinaryReply reply) : reply_(std::move(reply)) {}

  void success(const QVariant& value = {}) const;
  void error(const QString& code, const QString& message = {}, const QVariant& details = {}) const;
  void notImplemented() const;

 private:
  BinaryReply reply_;
};

// A named method channel over one side of the messenger, with the standard method codec.
class ZELVARO_ENGINE_EXPORT MethodChannel final {
 public:
  using Handler = std::function<void(const MethodCall& call, MethodResult result)>;

  MethodChannel(BinaryMessenger* messenger, QString name);
  ~MethodChannel();
  MethodChannel(const MethodChannel&) = delete;
  MethodChannel& operator=(const MethodChannel&) = delete;

  [[nodiscard]] const QString& name() const { return name_; }

  // Sets the handler of calls arriving from the other side; an empty handler removes it.
  // A handler that throws answers the call with the error code "error". A channel that set
  // a handler removes it when it is destroyed, unless another channel object of the same
  // name and side has set its own since.
  void setMethodCallHandler(Handler handler);

  // Calls a method on the other side; the reply arrives on the UI thread. A value that the
  // codec cannot carry is answered at once with the error code "encode_error".
  void invokeMethod(const QString& method, const QVariant& arguments = {},
                    std::function<void(MethodReply)> onReply = {}) const;

  // The same as a coroutine.
  [[nodiscard]] QCoro::Task<MethodReply> call(QString method, QVariant arguments = {}) const;

 private:
  BinaryMessenger* messenger_;
  QString name_;
  // Of the handler this channel set; 0 when it set none.
  BinaryMessenger::HandlerTicket handlerTicket_ = 0;
};

}  // namespace engine
