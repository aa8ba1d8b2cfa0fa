#include "data_framework/transport/zym_attempt_cancel.h"

#include "data_framework/transport/zym_cancel_token.h"
#include "platform/http/http_cancel_handle.h"

namespace zym {

const QString& ZymAttemptCancel::deadlineReason() {
  static const QString reason = QStringLiteral("Startup authentication attempt deadline");
  return reason;
}

ZymAttemptCancel::ZymAttemptCancel(const std::shared_ptr<ZymCancelToken>& token,
                                   std::optional<std::chrono::milliseconds> deadline)
    : token_(token) {
  if (!deadline) {
    handle_ = token ? token->handle() : nullptr;
    return;
  }
  handle_ = http::HttpCancelHandle::create();
  if (token) {
    tokenLink_ = QObject::connect(
        token->handle().get(), &http::HttpCancelHandle::cancelled, handle_.get(),
        [handle = handle_.get()] { handle->cancel(ZymOperationCancelled::toString()); });
  }
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, handle_.get(), [this] {
    deadlineFired_ = true;
    handle_->cancel(deadlineReason());
  });
  timer_.start(*deadline);
}

ZymAttemptCancel::~ZymAttemptCancel() {
  timer_.stop();
  QObject::disconnect(tokenLink_);
}

bool ZymAttemptCancel::tokenCancelled() const { return token_ && token_->isCancelled(); }

}  // namespace zym
