#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace runtime {

// An operation called while the object or the process is in a state that forbids it.
class StateError : public std::runtime_error {
 public:
  explicit StateError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// An argument outside the range an operation accepts.
class ArgumentError : public std::invalid_argument {
 public:
  explicit ArgumentError(const QString& message) : std::invalid_argument(message.toStdString()) {}
};

// The run-time type name of an exception, demangled ("runtime::StateError").
[[nodiscard]] QString exceptionTypeName(const std::exception_ptr& error);

// The message of an exception: what() for standard exceptions, otherwise the type name.
[[nodiscard]] QString exceptionMessage(const std::exception_ptr& error);

}  // namespace runtime
