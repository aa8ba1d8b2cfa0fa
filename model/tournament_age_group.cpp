#include "model/tournament_age_group.h"

#include "model/tournament.h"

namespace model {
namespace {

constexpr int kFirstRealYear = 1900;

std::optional<int> youthAge(const Tournament& tournament) {
  const auto birth = tournamentMinBirthYear(tournament);
  if (!birth) return std::nullopt;
  const int age = tournamentRefYear(tournament) - *birth;
  if (age < 1 || age > 23) return std::nullopt;
  return age;
}

}  // namespace

int tournamentRefYear(const Tournament& tournament) {
  const int ended = tournament.dateEnded().year();
  if (ended > kFirstRealYear) return ended;
  const int started = tournament.dateStarted().year();
  if (started > kFirstRealYear) return started;
  return datetime::DateTime::now().year();
}

std::optional<int> tournamentMinBirthYear(const Tournament& tournament) {
  const auto maxAge = static_cast<int>(tournament.maxAge());
  if (maxAge == 0) return std::nullopt;
  if (maxAge < kFirstRealYear) return tournamentRefYear(tournament) - maxAge;
  return maxAge;
}

std::optional<int> tournamentBadgeBirthYear(const Tournament& tournament) {
  if (!youthAge(tournament)) return std::nullopt;
  return tournamentMinBirthYear(tournament);
}

QString tournamentAgeGroupLabel(const Tournament& tournament, const QString& fallback) {
  const auto age = youthAge(tournament);
  return age ? QStringLiteral("U") + QString::number(*age) : fallback;
}

std::chrono::seconds photoStaleThreshold(const Tournament& tournament) {
  using namespace std::chrono;
  return duration_cast<seconds>(days(tournamentMinBirthYear(tournament) ? 365 : 730));
}

bool isPlayerPhotoStale(const datetime::DateTime& photoDate, const Tournament& tournament,
                        const datetime::DateTime& now) {
  if (photoDate.year() <= 1899) return true;
  const std::int64_t ageMicros = now.microsecondsSinceEpoch() - photoDate.microsecondsSinceEpoch();
  const std::int64_t thresholdMicros =
      std::chrono::duration_cast<std::chrono::microseconds>(photoStaleThreshold(tournament))
          .count();
  return ageMicros > thresholdMicros;
}

QString TournamentAgeLimit::toString() const {
  return QStringLiteral("TournamentAgeLimit(fixedMaxAge: ") +
         (fixedMaxAge ? QStringLiteral("true") : QStringLiteral("false")) +
         QStringLiteral(", maxAge: ") + QString::number(maxAge) + QLatin1Char(')');
}

TournamentAgeLimit ageLimitForClonedChild(bool fixedMaxAge, int maxAge) {
  if (fixedMaxAge && maxAge < kFirstRealYear) return {false, 0};
  return {fixedMaxAge, maxAge};
}

}  // namespace model
