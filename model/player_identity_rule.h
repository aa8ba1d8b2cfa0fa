#pragma once

#include <QString>

#include <cstdint>

namespace model {

// Shirt numbers run from 0 to 99; larger ones keep their last two digits (with the sign).
[[nodiscard]] std::int64_t effectiveShirtNumber(std::int64_t number);

// A player typed in during a match needs a usable number or a name.
[[nodiscard]] bool playerCanBeIdentified(const QString& firstName, const QString& lastName,
                                         std::int64_t shirtNumber);

}  // namespace model
