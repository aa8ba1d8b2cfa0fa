#pragma once

#include <QMetaObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

namespace http {
class HttpCancelHandle;
}

namespace zym {

class ZymCancelToken;

// The cancellation handle of one attempt of a single call. With a deadline it is a fresh
// handle that the deadline timer and the flow's token both cancel; without one it is the
// token's own.
class ZymAttemptCancel final {
 public:
  // The reason a handle is cancelled with when the deadline passes.
  [[nodiscard]] static const QString& deadlineReason();

  ZymAttemptCancel(const std::shared_ptr<ZymCancelToken>& token,
                   std::optional<std::chrono::milliseconds> deadline);
  ~ZymAttemptCancel();
  ZymAttemptCancel(const ZymAttemptCancel&) = delete;
  ZymAttemptCancel& operator=(const ZymAttemptCancel&) = delete;

  [[nodiscard]] const std::shared_ptr<http::HttpCancelHandle>& handle() const { return handle_; }
  [[nodiscard]] bool deadlineFired() const { return deadlineFired_; }
  [[nodiscard]] bool tokenCancelled() const;

 private:
  std::shared_ptr<ZymCancelToken> token_;
  std::shared_ptr<http::HttpCancelHandle> handle_;
  QMetaObject::Connection tokenLink_;
  QTimer timer_;
  bool deadlineFired_ = false;
};

}  // namespace zym
