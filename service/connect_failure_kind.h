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

// The kind of a failed server contact, by the boot stage machine's classification:
// "dns", "connection", "networkTimeout" (also an attempt past its own limit), "tls", "auth"
// (401, 403), "http" (any other answer), "local" or "unknown".
[[nodiscard]] QString classifyConnectFailure(const std::exception_ptr& failure);

}  // namespace service
