#pragma once

#include <QString>

namespace zym {

class Guid final {
 public:
  // A new random (version 4) id, 36 characters: 8-4-4-4-12 lower-case hex digits.
  [[nodiscard]] static QString newGuid();
  // "00000000-0000-0000-0000-000000000000", the empty id.
  [[nodiscard]] static QString emptyGuid();
};

}  // namespace zym
