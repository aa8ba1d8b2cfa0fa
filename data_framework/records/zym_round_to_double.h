#pragma once

namespace zym {

// x rounded to `places` decimal places, half away from zero: for places of 0 or more the
// scale is an exact power of ten, for negative places 10.0 to that power (-2 rounds to
// hundreds). 1.005 to 2 places gives 1.0: the product lies just below 100.5.
[[nodiscard]] double zymRoundToDouble(double x, int places);

}  // namespace zym
