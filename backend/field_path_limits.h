#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace backend {

// Bounds on the dotted field paths a request names (reference paths, sorting keys, filter
// fields). Each segment of a path is a step through stored referents, so an unbounded path
// (or list of paths) makes one small request walk, copy and allocate without end.
inline constexpr int kMaxPathSegments = 32;
inline constexpr int kMaxPathLength = 1024;
inline constexpr int kMaxPathCount = 256;

// Why `path` is refused, in words for a 400 answer; none when it is within the bounds.
// `what` names the path in the message ("ReadReferences").
[[nodiscard]] std::optional<QString> checkFieldPath(const QString& path, const QString& what);
// The same for a list of paths, which also has a bound on its length.
[[nodiscard]] std::optional<QString> checkFieldPaths(const QStringList& paths, const QString& what);

}  // namespace backend
