#pragma once

#include <QString>

#include <exception>

namespace zym {

// A fault of the program (an unregistered type, a name that is no field, a call in a state
// that forbids it), as opposed to a failure of the data or the network. Controllers record
// failures in their status; faults pass on untouched.
[[nodiscard]] bool isProgrammingFault(const std::exception_ptr& failure);

// The text a failure shows in an error status.
[[nodiscard]] QString statusTextOf(const std::exception_ptr& failure);

// The message of an API failure (empty when it has none or is another failure).
[[nodiscard]] QString apiMessageOf(const std::exception_ptr& failure);

}  // namespace zym
