#include "data_framework/records/zym_round_to_double.h"

#include <cmath>
#include <cstdint>

namespace zym {

namespace {

// 10^n exactly while it fits in 64 bits; beyond that the nearest real.
double powerOfTen(int n) {
  if (n > 18) return std::pow(10.0, n);
  std::int64_t result = 1;
  std::int64_t base = 10;
  while (n > 0) {
    if ((n & 1) != 0) result *= base;
    n >>= 1;
    if (n > 0) base *= base;
  }
  return static_cast<double>(result);
}

}  // namespace

double zymRoundToDouble(double x, int places) {
  const double scale = places >= 0 ? powerOfTen(places) : std::pow(10.0, places);
  return std::round(x * scale) / scale;
}

}  // namespace zym
