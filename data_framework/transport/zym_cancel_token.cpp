#include "data_framework/transport/zym_cancel_token.h"

#include "platform/http/http_cancel_handle.h"

namespace zym {

const ZymOperationCancelled& ZymOperationCancelled::instance() {
  static const ZymOperationCancelled cancelled;
  return cancelled;
}

ZymCancelToken::ZymCancelToken() : handle_(http::HttpCancelHandle::create()) {}

std::shared_ptr<ZymCancelToken> ZymCancelToken::create() {
  return std::make_shared<ZymCancelToken>();
}

void ZymCancelToken::cancel() {
  cancelled_ = true;
  handle_->cancel(ZymOperationCancelled::toString());
}

bool ZymCancelToken::isCancelled() const { return cancelled_ || handle_->isCancelled(); }

void ZymCancelToken::throwIfCancelled() const {
  if (isCancelled()) {
    throw ZymOperationCancelled::instance();
  }
}

std::shared_ptr<ZymCancelToken> ZymCancelToken::current() {
  const auto scope = std::dynamic_pointer_cast<const ZymCancelScope>(http::FlowContext::current());
  if (!scope || !scope->isActive()) {
    return nullptr;
  }
  return scope->token();
}

}  // namespace zym
