#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace updater {

// The numbers of a release version: 2 to 4 decimal numbers joined by single dots
// ("1.9.620"), nothing else; none for any other text ("1.9.620+190620", "1.2-beta", "7").
[[nodiscard]] std::optional<std::vector<qulonglong>> parseReleaseVersion(const QString& text);

// -1, 0 or 1 as `a` is lower than, equal to or higher than `b`; a missing position counts as
// 0 (1.2 equals 1.2.0). None when either is not a release version.
[[nodiscard]] std::optional<int> compareReleaseVersions(const QString& a, const QString& b);

}  // namespace updater
