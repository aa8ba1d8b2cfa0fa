#pragma once

#include "platform/datetime/date_time.h"

#include <QString>

#include <chrono>
#include <optional>

namespace model {

class Tournament;

// The year ages are counted in: the end date's year, else the start date's, else this year.
[[nodiscard]] int tournamentRefYear(const Tournament& tournament);
// The oldest admitted birth year; `maxAge` below 1900 is an age in years. None without limit.
[[nodiscard]] std::optional<int> tournamentMinBirthYear(const Tournament& tournament);
// The birth year of a youth age group (U1 to U23); none for adults or without limit.
[[nodiscard]] std::optional<int> tournamentBadgeBirthYear(const Tournament& tournament);
// "U<age>" for a youth age group, else the fallback unchanged.
[[nodiscard]] QString tournamentAgeGroupLabel(const Tournament& tournament,
                                              const QString& fallback);

// How old a player's photo may be: a year in an age group, where children change fast; two
// years otherwise.
[[nodiscard]] std::chrono::seconds photoStaleThreshold(const Tournament& tournament);
// A photo never dated, or older than the threshold (one exactly that old is fresh).
[[nodiscard]] bool isPlayerPhotoStale(const datetime::DateTime& photoDate,
                                      const Tournament& tournament,
                                      const datetime::DateTime& now = datetime::DateTime::now());

// The age limit of a child tournament cloned from a main event.
struct TournamentAgeLimit {
  bool fixedMaxAge = false;
  int maxAge = 0;

  [[nodiscard]] bool operator==(const TournamentAgeLimit&) const = default;
  // "TournamentAgeLimit(fixedMaxAge: true, maxAge: 2012)".
  [[nodiscard]] QString toString() const;
};

// A fixed birth-year limit that holds an age instead of a year is dropped: the child would
// otherwise admit players born in year 12.
[[nodiscard]] TournamentAgeLimit ageLimitForClonedChild(bool fixedMaxAge, int maxAge);

}  // namespace model
