#pragma once

#include <QString>

#include <stdexcept>

namespace service {

// The instance marker could not be bound for a reason other than the port being taken
// (no loopback, no permission, out of descriptors); carries the socket's error text.
class MarkerBindError final : public std::runtime_error {
 public:
  explicit MarkerBindError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

}  // namespace service
