#include "model/tournament_settings_validation.h"

#include <tuple>

namespace model {
namespace {

// Tournament dates are calendar days: compare the day the value names, not the instant.
std::tuple<int, int, int> calendarDay(const datetime::DateTime& date) {
  const datetime::CivilFields f = date.fields();
  return {f.year, f.month, f.day};
}

}  // namespace

bool isTournamentDateSet(const datetime::DateTime& date) {
  const int year = date.year();
  return year >= 1900 && year <= 8000;
}

TournamentSettingsProblems tournamentSettingsProblems(
    bool ageLimitUsable, const datetime::DateTime& dateEnded, const datetime::DateTime& dateStarted,
    bool isMainTournament, std::int64_t maxTeamPlayersCount, bool playersQuantityLimit) {
  using Field = TournamentSettingsField;
  using Problem = TournamentSettingsProblem;
  TournamentSettingsProblems out;
  const bool started = isTournamentDateSet(dateStarted);
  if (!started) out.emplace_back(Field::dateStarted, Problem::dateMissing);
  if (isTournamentDateSet(dateEnded)) {
    if (started && calendarDay(dateEnded) < calendarDay(dateStarted)) {
      out.emplace_back(Field::dateEnded, Problem::endBeforeStart);
    }
  } else {
    out.emplace_back(Field::dateEnded, Problem::dateMissing);
  }
  if (playersQuantityLimit && maxTeamPlayersCount == 0) {
    out.emplace_back(Field::maxTeamPlayersCount, Problem::playersLimitZero);
  }
  if (!isMainTournament && !ageLimitUsable) {
    out.emplace_back(Field::maxAge, Problem::ageLimitUnusable);
  }
  return out;
}

}  // namespace model
