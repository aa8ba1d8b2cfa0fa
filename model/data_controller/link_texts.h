#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Checks for link texts that come from outside the application: everything a link carries is
// bounded and validated before it names an object or a route.
namespace model::link_texts {

// Longest link the application reads at all, and longest single value taken from one.
inline constexpr int kMaxLinkLength = 4096;
inline constexpr int kMaxValueLength = 256;

// 8-4-4-4-12 hexadecimal digits of either case.
[[nodiscard]] bool isGuid(const QString& text);
// A GUID other than the all-zero one.
[[nodiscard]] bool isObjectGuid(const QString& text);
// The trimmed value, or empty when it is longer than kMaxValueLength.
[[nodiscard]] QString boundedValue(const QString& value);
// A direct link name: 3 to 32 Latin letters, digits, '-' or '_'.
[[nodiscard]] bool isDirectLinkName(const QString& name);
// An application route: starts with "/", at most kMaxValueLength, no scheme, no "..", only
// path characters and a query.
[[nodiscard]] bool isAppRoute(const QString& route);

}  // namespace model::link_texts
