#include "platform/http/http_cancel_handle.h"

namespace http {

std::shared_ptr<HttpCancelHandle> HttpCancelHandle::create() {
  return std::make_shared<HttpCancelHandle>();
}

void HttpCancelHandle::cancel(const QString& reason) {
  if (cancelled_) {
    return;
  }
  cancelled_ = true;
  reason_ = reason;
  emit cancelled();
}

}  // namespace http
