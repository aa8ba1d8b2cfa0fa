#include "platform/updater/release_version.h"

#include <algorithm>

namespace updater {

std::optional<std::vector<qulonglong>> parseReleaseVersion(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() < 2 || parts.size() > 4) {
    return std::nullopt;
  }
  std::vector<qulonglong> numbers;
  for (const QString& part : parts) {
    // Digits only (no sign, no blanks) and short enough to fit.
    if (part.isEmpty() || part.size() > 18 || !std::all_of(part.begin(), part.end(), [](QChar c) {
          return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        })) {
      return std::nullopt;
    }
    numbers.push_back(part.toULongLong());
  }
  return numbers;
}

std::optional<int> compareReleaseVersions(const QString& a, const QString& b) {
  const auto left = parseReleaseVersion(a);
  const auto right = parseReleaseVersion(b);
  if (!left || !right) {
    return std::nullopt;
  }
  const std::size_t length = std::max(left->size(), right->size());
  for (std::size_t i = 0; i < length; ++i) {
    const qulonglong l = i < left->size() ? (*left)[i] : 0;
    const qulonglong r = i < right->size() ? (*right)[i] : 0;
    if (l != r) {
      return l < r ? -1 : 1;
    }
  }
  return 0;
}

}  // namespace updater
