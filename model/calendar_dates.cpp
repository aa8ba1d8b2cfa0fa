// Record members of calendar dates and planning periods.

#include "model/calendar_date.h"
#include "model/coach_wish_time_matches_table.h"
#include "model/enums/e_tournament_type.h"
#include "model/enums/enum_localization.h"
#include "model/planned_match_item.h"
#include "model/season_item.h"
#include "model/stadium_rent_time.h"
#include "model/tournament.h"

#include <algorithm>

namespace model {

namespace {

datetime::DateTime todayAt(TimeOfDay time) {
  const datetime::CivilFields today = datetime::DateTime::now().fields();
  return datetime::DateTime::local(today.year, today.month, today.day, time.hour, time.minute);
}

int resolvedFirstDay(std::optional<int> firstDay) { return firstDay.value_or(firstDayOfWeek()); }

QString dayText(const datetime::DateTime& date) {
  const datetime::CivilFields f = date.toLocal().fields();
  return QStringLiteral("%1.%2.%3")
      .arg(f.day, 2, 10, QLatin1Char('0'))
      .arg(f.month, 2, 10, QLatin1Char('0'))
      .arg(f.year);
}

}  // namespace

DateTimePeriod StadiumRentTime::period() const {
  return {dateBegin(), addWallMinutes(dateEnd(), 23 * 60 + 59)};
}

TimeOfDayPeriod StadiumRentTime::timePeriod() const {
  return TimeOfDayPeriod::date(timeBegin(), timeEnd());
}

void StadiumRentTime::setTimeFrom(TimeOfDay time) { setTimeBegin(todayAt(time)); }

void StadiumRentTime::setTimeTo(TimeOfDay time) { setTimeEnd(todayAt(time)); }

std::int64_t StadiumRentTime::defaultMatchesPerTeam() const {
  return std::clamp<std::int64_t>(StadiumRentTimeGenerated::defaultMatchesPerTeam(), 1, 10);
}

void StadiumRentTime::setDefaultMatchesPerTeam(std::int64_t value) {
  StadiumRentTimeGenerated::setDefaultMatchesPerTeam(std::clamp<std::int64_t>(value, 1, 10));
}

void StadiumRentTime::setMinIntervalMinutes(int minutes) {
  minIntervalMinutes_ = std::clamp(minutes, 1, 120);
}

datetime::DateTime StadiumRentTime::firstDayOfPeriod(std::optional<int> firstDay) const {
  const datetime::DateTime begin = period().begin().toLocal();
  const int back = (weekdayOf(begin) + 6 - resolvedFirstDay(firstDay)) % 7;
  return calendarDate(begin, -back);
}

datetime::DateTime StadiumRentTime::nextFisrtDayOfPeriod(std::optional<int> firstDay) const {
  const datetime::DateTime end = period().end().toLocal();
  int ahead = (resolvedFirstDay(firstDay) + 8 - weekdayOf(end)) % 7;
  if (ahead == 0) ahead = 7;
  return calendarDate(end, ahead);
}

DateTimePeriod StadiumRentTime::weeksPeriod(std::optional<int> firstDay) const {
  return {firstDayOfPeriod(firstDay), calendarDate(nextFisrtDayOfPeriod(firstDay), -1)};
}

QString StadiumRentTime::periodFormatted() const {
  const datetime::DateTime begin = dateBegin();
  const datetime::DateTime end = dateEnd();
  if (begin.toLocal().year() < 2000 && end.toLocal().year() < 2000) {
    return enum_localization::nameOf({"Not set", "Belum ditetapkan", "Не задана", "ไม่ได้ตั้งค่า"});
  }
  const QString first = dayText(begin);
  const QString second = dayText(end);
  return first == second ? first : first + QStringLiteral(" - ") + second;
}

DateTimePeriod SeasonItem::period() const {
  return {calendarDate(dateBegin().toLocal()), calendarDayEnd(dateEnd().toLocal())};
}

bool PlannedMatchItem::isIndividualTournament() const {
  const std::shared_ptr<Tournament> tournament = this->tournament();
  if (tournament && tournament->isNotEmpty()) {
    const auto type = tournament->tournamentType();
    return type && type->is(ETournamentType::Code::individual);
  }
  return !individualTeamHomeId().isEmpty() || !individualTeamAwayId().isEmpty();
}

}  // namespace model
