#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

namespace service {

// An attempt that outlived its time limit.
class ConnectAttemptTimeout final : public std::runtime_error {
 public:
  explicit ConnectAttemptTimeout(const QString& message)
      : std::runtime_error(message.toStdString()) {}
};

// The kind of a failed server contact, named as the boot reports name their failure kinds:
// "dns", "connection", "networkTimeout", "tls", "auth" (401, 403), "http" (any other
// answer) or "unknown". Used until the boot stage machine hands its own classification to
// the callers.
[[nodiscard]] QString classifyConnectFailure(const std::exception_ptr& failure);

}  // namespace service
