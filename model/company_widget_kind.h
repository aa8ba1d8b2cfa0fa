#pragma once

#include <QString>

#include <array>
#include <optional>

namespace model {

// The kinds of widgets an organiser page is made of, each with the name a widget type
// record stores. Building the widgets belongs to the organiser page.
enum class ECompanyWidget {
  main,
  stats,
  players,
  live,
  lastNews,
  partners,
  streamingPlatforms,
  achievements,
  matches
};

inline constexpr std::array<const char*, 9> kCompanyWidgetNames = {
    "main",         "stats",  "players", "live", "lastNews", "partners", "streamingPlatforms",
    "achievements", "matches"};

[[nodiscard]] inline QString companyWidgetName(ECompanyWidget kind) {
  return QString::fromLatin1(kCompanyWidgetNames[static_cast<std::size_t>(kind)]);
}

// None for a blank text; else the kind whose stored name equals the text exactly.
[[nodiscard]] inline std::optional<ECompanyWidget> tryParseCompanyWidget(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  for (std::size_t i = 0; i < kCompanyWidgetNames.size(); ++i) {
    if (text == QLatin1String(kCompanyWidgetNames[i])) return static_cast<ECompanyWidget>(i);
  }
  return std::nullopt;
}

}  // namespace model
