#pragma once

#include <QString>

#include <optional>

namespace navigation {

// Where a back action returns to: the object id of that page, or none.
struct BackHop {
  std::optional<QString> objectId;

  friend bool operator==(const BackHop&, const BackHop&) = default;
};

}  // namespace navigation
