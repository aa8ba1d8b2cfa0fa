#pragma once

#include <QString>

#include <stdexcept>

namespace zym {

// A programming fault of the data framework (a name that is no field of the type, a type
// without provider, an operation a type does not define), thrown with a plain text.
class ZymDataException final : public std::runtime_error {
 public:
  explicit ZymDataException(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  [[nodiscard]] const QString& message() const { return message_; }

 private:
  QString message_;
};

}  // namespace zym
