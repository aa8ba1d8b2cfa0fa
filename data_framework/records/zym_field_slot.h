#pragma once

#include <QChar>
#include <QString>

#include <cstddef>

namespace zym {

// A declared field of a record type by its position in the type's field list, with its name.
// Generated accessors keep one per field as a compile-time constant and read and write the
// value by position, without looking the name up; the name serves registration (which checks
// that the field lands at that position) and every path that goes by name.
class ZymFieldSlot final {
 public:
  template <std::size_t N>
  constexpr ZymFieldSlot(int position, const char16_t (&name)[N])
      : position_(position), name_(name), size_(N - 1) {}

  [[nodiscard]] constexpr int position() const { return position_; }
  // The name over the literal itself: nothing is allocated.
  [[nodiscard]] QString name() const {
    return QString::fromRawData(reinterpret_cast<const QChar*>(name_), size_);
  }

 private:
  int position_;
  const char16_t* name_;
  qsizetype size_;
};

}  // namespace zym
