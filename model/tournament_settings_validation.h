#pragma once

#include "platform/datetime/date_time.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace model {

enum class TournamentSettingsField { dateStarted, dateEnded, maxTeamPlayersCount, maxAge };
enum class TournamentSettingsProblem {
  dateMissing,
  endBeforeStart,
  playersLimitZero,
  ageLimitUnusable
};

using TournamentSettingsProblems =
    std::vector<std::pair<TournamentSettingsField, TournamentSettingsProblem>>;

// A real date: a year from 1900 to 8000.
[[nodiscard]] bool isTournamentDateSet(const datetime::DateTime& date);

// The problems of the settings form, field by field in the form's order; the form saves only
// when there are none. `ageLimitUsable`: not a fixed birth-year limit that holds an age.
[[nodiscard]] TournamentSettingsProblems tournamentSettingsProblems(
    bool ageLimitUsable, const datetime::DateTime& dateEnded, const datetime::DateTime& dateStarted,
    bool isMainTournament, std::int64_t maxTeamPlayersCount, bool playersQuantityLimit);

}  // namespace model
