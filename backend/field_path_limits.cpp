#include "backend/field_path_limits.h"

namespace backend {

std::optional<QString> checkFieldPath(const QString& path, const QString& what) {
  if (path.size() > kMaxPathLength) {
    return QStringLiteral("%1: a path of %2 characters is longer than the %3 allowed")
        .arg(what)
        .arg(path.size())
        .arg(kMaxPathLength);
  }
  const qsizetype segments = path.count(QLatin1Char('.')) + 1;
  if (segments > kMaxPathSegments) {
    return QStringLiteral("%1: a path of %2 segments is longer than the %3 allowed")
        .arg(what)
        .arg(segments)
        .arg(kMaxPathSegments);
  }
  return std::nullopt;
}

std::optional<QString> checkFieldPaths(const QStringList& paths, const QString& what) {
  if (paths.size() > kMaxPathCount) {
    return QStringLiteral("%1: %2 paths are more than the %3 allowed")
        .arg(what)
        .arg(paths.size())
        .arg(kMaxPathCount);
  }
  for (const QString& path : paths) {
    if (auto refused = checkFieldPath(path, what)) return refused;
  }
  return std::nullopt;
}

}  // namespace backend
