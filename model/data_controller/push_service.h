#pragma once

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace model {

// The push and app-services core. There is no provider of it on this platform: the
// application receives no push messages and runs without it; a platform that has one
// installs it here.
class PushCore {
 public:
  virtual ~PushCore();
  // Starts the core; gives up with PushCoreTimeout when it has not started within `timeout`.
  virtual QCoro::Task<> start(std::chrono::milliseconds timeout) = 0;
  // Obtains the core's analytics instance; throws when it has none.
  virtual QCoro::Task<> takeAnalytics() = 0;
};

class PushCoreTimeout final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Starts the push core once at start-up; failures are logged and never stop the start.
class ZymPushNotificationService final {
 public:
  static constexpr std::chrono::milliseconds kStartTimeout{5000};

  [[nodiscard]] static ZymPushNotificationService& instance();

  // Installs the platform's core; none on this platform.
  void setCore(std::shared_ptr<PushCore> core) { core_ = std::move(core); }

  // True when the core started.
  QCoro::Task<bool> initialize();

 private:
  ZymPushNotificationService() = default;
  std::shared_ptr<PushCore> core_;
};

}  // namespace model
