#include "data_framework/records/zym_real_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zym {

namespace {

// The shortest round-trip digits of a finite, non-negative value, and the decimal exponent
// of the first digit: 0.3 gives "3" and -1, 1250.0 gives "125" and 3.
struct ShortestDigits {
  std::string digits;
  int exponent = 0;
};

ShortestDigits shortestDigits(double magnitude) {
  char buffer[32];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  // "d[.ddd]e(+|-)xx"
  const std::size_t mark = text.find('e');
  ShortestDigits out;
  out.digits.push_back(text.front());
  if (mark > 2) out.digits.append(text.substr(2, mark - 2));
  out.exponent = std::atoi(std::string(text.substr(mark + 1)).c_str());
  return out;
}

std::string decimalForm(const ShortestDigits& shortest) {
  const std::string& digits = shortest.digits;
  if (shortest.exponent < 0) {
    return "0." + std::string(static_cast<std::size_t>(-shortest.exponent - 1), '0') + digits;
  }
  const auto whole = static_cast<std::size_t>(shortest.exponent) + 1;
  if (digits.size() <= whole) return digits + std::string(whole - digits.size(), '0') + ".0";
  return digits.substr(0, whole) + '.' + digits.substr(whole);
}

std::string exponentForm(const ShortestDigits& shortest) {
  std::string out(1, shortest.digits.front());
  if (shortest.digits.size() > 1) out += '.' + shortest.digits.substr(1);
  out += shortest.exponent < 0 ? "e-" : "e+";
  out += std::to_string(std::abs(shortest.exponent));
  return out;
}

}  // namespace

QString zymRealText(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value))
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
  const double magnitude = std::fabs(value);
  const ShortestDigits shortest = shortestDigits(magnitude);
  const bool decimal = magnitude == 0.0 || (magnitude >= 1e-6 && magnitude < 1e21);
  std::string text = std::signbit(value) ? "-" : "";
  text += decimal ? decimalForm(shortest) : exponentForm(shortest);
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zym
