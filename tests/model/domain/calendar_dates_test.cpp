// Calendar dates, planning periods and stadium rent periods; the daylight-saving cases run in
// a zone that changes its clocks (Berlin: 30 March and 26 October 2025).
#include "model/calendar_date.h"
#include "model/coach_wish_time_matches_table.h"
#include "model/enums/e_tournament_type.h"
#include "model/planned_match_item.h"
#include "model/season_item.h"
#include "model/stadium_rent_time.h"
#include "model/time_period.h"
#include "model/tournament.h"
#include "tests/model/domain/zone_guard.h"
#include "tests/model/generated/registered_model.h"

#include <gtest/gtest.h>

namespace modeltest {
namespace {

using datetime::DateTime;

class CalendarDates : public RegisteredModel {
 protected:
  ZoneGuard zone_{"Europe/Berlin"};
};

std::shared_ptr<model::StadiumRentTime> rentPeriod(const DateTime& begin, const DateTime& end) {
  auto rent = std::make_shared<model::StadiumRentTime>();
  rent->setDateBegin(begin);
  rent->setDateEnd(end);
  return rent;
}

TEST_F(CalendarDates, ParsesCalendarDatesToLocalMidnightOfTheGivenDay) {
  const struct {
    const char* text;
    std::optional<DateTime> expected;
  } cases[] = {
      {"2012-05-07T23:30:00Z", DateTime::local(2012, 5, 7)},
      {"2012-05-07", DateTime::local(2012, 5, 7)},
      {"1899-12-31", std::nullopt},
      {"9000-01-01", std::nullopt},
      {"not a date", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::parseCalendarDate(zym::ZymValue(QString::fromUtf8(c.text))), c.expected)
        << c.text;
  }
  EXPECT_EQ(model::parseCalendarDate(zym::ZymValue(DateTime::utc(2012, 5, 7, 23, 30))),
            DateTime::local(2012, 5, 7));
}

TEST_F(CalendarDates, AgeDayEndAndDaysUntil) {
  const struct {
    DateTime birth;
    DateTime on;
    std::optional<int> age;
  } ages[] = {
      {DateTime::local(2010, 5, 7), DateTime::local(2024, 5, 6), 13},
      {DateTime::local(2010, 5, 7), DateTime::local(2024, 5, 7), 14},
      {DateTime::local(2012, 2, 29), DateTime::local(2023, 2, 28), 10},
      {DateTime::local(2012, 2, 29), DateTime::local(2023, 3, 1), 11},
      {DateTime::local(2024, 5, 8), DateTime::local(2024, 5, 7), std::nullopt},
      {DateTime::local(1899, 5, 8), DateTime::local(2024, 5, 7), std::nullopt},
  };
  for (const auto& c : ages) {
    EXPECT_EQ(model::calendarAge(c.birth, c.on), c.age) << c.birth.toIsoString().toStdString();
  }
  EXPECT_EQ(model::calendarDayEnd(DateTime::local(2024, 12, 31, 15, 20)),
            DateTime::local(2024, 12, 31, 23, 59, 59, 999999));
  // The autumn Sunday has 25 hours; its end is still 23:59:59.999999 of that day.
  EXPECT_EQ(model::calendarDayEnd(DateTime::local(2025, 10, 26, 1)),
            DateTime::local(2025, 10, 26, 23, 59, 59, 999999));

  const DateTime now = DateTime::local(2025, 3, 29, 12);
  EXPECT_EQ(model::calendarDaysUntil(DateTime::local(2025, 3, 30, 0, 30), now), 1);
  EXPECT_EQ(model::calendarDaysUntil(DateTime::local(2025, 3, 31), now), 2);
  EXPECT_EQ(model::calendarDaysUntil(DateTime::local(2025, 3, 28, 23), now), -1);
  EXPECT_FALSE(model::calendarDateIsPast(DateTime::local(2025, 3, 29), now));
  EXPECT_TRUE(model::calendarDateIsPast(DateTime::local(2025, 3, 28, 23, 59), now));
}

TEST_F(CalendarDates, NextGameDayStartsTomorrowAtTheEarliest) {
  // Monday 6 January 2025, 08:00 UTC; the tournament's zone is UTC+3.
  const DateTime monday = DateTime::utc(2025, 1, 6, 8);
  const struct {
    int hour;
    int minute;
    std::vector<int> weekdays;
    std::optional<DateTime> start;
  } cases[] = {
      {10, 0, {9, 0}, std::nullopt},
      {24, 0, {1}, std::nullopt},
      {10, 60, {1}, std::nullopt},
      {10, 0, {1}, DateTime::utc(2025, 1, 13, 7)},
      {10, 30, {3, 9}, DateTime::utc(2025, 1, 8, 7, 30)},
      {0, 0, {2, 5}, DateTime::utc(2025, 1, 6, 21)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::nextGameDayStart(c.hour, c.minute, monday, 180, c.weekdays), c.start)
        << c.hour << ":" << c.minute;
  }
}

TEST_F(CalendarDates, PeriodDayArithmeticStepsInCalendarDaysAcrossClockChanges) {
  const struct {
    DateTime begin;
    DateTime end;
    std::int64_t days;
  } periods[] = {
      {DateTime::local(2025, 3, 29), DateTime::local(2025, 3, 31, 23, 59), 3},
      {DateTime::local(2025, 10, 25), DateTime::local(2025, 10, 27, 23, 59), 3},
      {DateTime::local(2025, 10, 26), DateTime::local(2025, 10, 26, 23, 59), 1},
  };
  for (const auto& p : periods) {
    const model::DateTimePeriod period(p.begin, p.end);
    EXPECT_EQ(period.daysNumber(), p.days) << p.begin.toIsoString().toStdString();
    for (int n = 0; n < p.days; ++n) {
      const DateTime day = period.dateByDayNumber(n);
      EXPECT_EQ(day, model::calendarDate(p.begin, n)) << n;
      EXPECT_EQ(day.hour(), 0) << n;
      EXPECT_EQ(period.dayNumberByDate(day), n);
      EXPECT_EQ(period.dayNumberByDate(day.addSeconds(22 * 3600)), n);
    }
    EXPECT_EQ(period.dayNumberByDate(model::calendarDate(p.end, 1)), -1);
  }
}

TEST_F(CalendarDates, AnEndBeforeTheBeginningGivesTheEmptyPeriod) {
  const model::DateTimePeriod reversed(DateTime::local(2025, 5, 2), DateTime::local(2025, 5, 1));
  EXPECT_TRUE(reversed.isEmpty());
  EXPECT_EQ(reversed.daysNumber(), 0);
  EXPECT_TRUE(model::DateTimePeriod().isEmpty());
  const model::TimeOfDayPeriod times({18, 0}, {9, 30});
  EXPECT_FALSE(times.isNotEmpty());
  EXPECT_TRUE(model::TimeOfDayPeriod({9, 0}, {18, 0}).checkIn({9, 0}));
  EXPECT_FALSE(model::TimeOfDayPeriod({9, 0}, {18, 0}).checkIn({18, 1}));

  const auto rent = rentPeriod(DateTime::local(2025, 5, 3), DateTime::local(2025, 5, 1));
  EXPECT_NO_THROW({ EXPECT_TRUE(rent->period().isEmpty()); });
  EXPECT_EQ(rent->period().daysNumber(), 0);
}

TEST_F(CalendarDates, RentPeriodsCoverWholeWeeks) {
  const int monday = 0;
  const int sunday = 6;
  const struct {
    DateTime begin;
    DateTime end;
    int firstDay;
    DateTime first;
    DateTime next;
    std::int64_t days;
  } cases[] = {
      // Wednesday 1 to Tuesday 7 January 2025.
      {DateTime::local(2025, 1, 1), DateTime::local(2025, 1, 7), monday,
       DateTime::local(2024, 12, 30), DateTime::local(2025, 1, 13), 7},
      // A period ending on the last day of a week: the next week starts the very next day.
      {DateTime::local(2025, 1, 6), DateTime::local(2025, 1, 12), monday,
       DateTime::local(2025, 1, 6), DateTime::local(2025, 1, 13), 7},
      // Across the spring and the autumn clock changes.
      {DateTime::local(2025, 3, 26), DateTime::local(2025, 4, 1), monday,
       DateTime::local(2025, 3, 24), DateTime::local(2025, 4, 7), 7},
      {DateTime::local(2025, 10, 20), DateTime::local(2025, 10, 26), monday,
       DateTime::local(2025, 10, 20), DateTime::local(2025, 10, 27), 7},
      {DateTime::local(2025, 10, 27), DateTime::local(2025, 10, 27), sunday,
       DateTime::local(2025, 10, 26), DateTime::local(2025, 11, 2), 1},
  };
  for (const auto& c : cases) {
    const auto rent = rentPeriod(c.begin, c.end);
    SCOPED_TRACE(c.begin.toIsoString().toStdString());
    EXPECT_EQ(rent->period().daysNumber(), c.days);
    EXPECT_EQ(rent->period().end(),
              DateTime::local(c.end.year(), c.end.month(), c.end.day(), 23, 59));
    EXPECT_EQ(rent->firstDayOfPeriod(c.firstDay), c.first);
    EXPECT_EQ(rent->nextFisrtDayOfPeriod(c.firstDay), c.next);
    EXPECT_EQ(rent->weeksPeriod(c.firstDay).begin(), c.first);
    EXPECT_EQ(rent->weeksPeriod(c.firstDay).end(), model::calendarDate(c.next, -1));
  }
  EXPECT_EQ(model::firstDayOfWeek(QStringLiteral("ru")), monday);
  EXPECT_EQ(model::firstDayOfWeek(QStringLiteral("en")), sunday);
}

TEST_F(CalendarDates, RentPeriodSettingsAndText) {
  auto rent = rentPeriod(DateTime::utc(1754), DateTime::utc(1754));
  EXPECT_EQ(rent->periodFormatted(), QStringLiteral("Не задана"));
  rent->setDateBegin(DateTime::local(2025, 3, 4));
  EXPECT_EQ(rent->periodFormatted(), QStringLiteral("04.03.2025 - 01.01.1754"));
  rent->setDateEnd(DateTime::local(2025, 3, 4, 10));
  EXPECT_EQ(rent->periodFormatted(), QStringLiteral("04.03.2025"));
  rent->setDateEnd(DateTime::local(2025, 12, 31));
  EXPECT_EQ(rent->periodFormatted(), QStringLiteral("04.03.2025 - 31.12.2025"));

  const struct {
    std::int64_t stored;
    std::int64_t read;
  } perTeam[] = {{0, 1}, {-3, 1}, {1, 1}, {7, 7}, {10, 10}, {25, 10}};
  for (const auto& c : perTeam) {
    rent->StadiumRentTimeGenerated::setDefaultMatchesPerTeam(c.stored);
    EXPECT_EQ(rent->defaultMatchesPerTeam(), c.read) << c.stored;
    rent->setDefaultMatchesPerTeam(c.stored);
    EXPECT_EQ(rent->StadiumRentTimeGenerated::defaultMatchesPerTeam(), c.read) << c.stored;
  }
  EXPECT_EQ(rent->minIntervalMinutes(), 10);
  rent->setMinIntervalMinutes(0);
  EXPECT_EQ(rent->minIntervalMinutes(), 1);
  rent->setMinIntervalMinutes(500);
  EXPECT_EQ(rent->minIntervalMinutes(), 120);

  rent->setTimeFrom({8, 30});
  rent->setTimeTo({21, 15});
  EXPECT_EQ(rent->timePeriod(), model::TimeOfDayPeriod({8, 30}, {21, 15}));
  EXPECT_EQ(model::calendarDate(rent->timeBegin()), model::calendarDate(DateTime::now()));

  auto wish = std::make_shared<model::CoachWishTimeMatchesTable>();
  wish->setDateBegin(DateTime::local(2025, 3, 30, 10));
  wish->setDateEnd(DateTime::local(2025, 3, 30, 14, 45));
  EXPECT_EQ(wish->period().beginDate(DateTime::local(2025, 10, 26)),
            DateTime::local(2025, 10, 26, 10));
  EXPECT_EQ(wish->period().endDate(DateTime::local(2025, 10, 26)),
            DateTime::local(2025, 10, 26, 14, 45));
}

TEST_F(CalendarDates, SeasonsCoverWholeDays) {
  auto season = std::make_shared<model::SeasonItem>();
  season->setDateBegin(DateTime::local(2025, 3, 1, 14, 30));
  season->setDateEnd(DateTime::local(2025, 10, 26, 9));
  const model::DateTimePeriod period = season->period();
  EXPECT_EQ(period.begin(), DateTime::local(2025, 3, 1));
  EXPECT_EQ(period.end(), DateTime::local(2025, 10, 26, 23, 59, 59, 999999));
  EXPECT_EQ(period.daysNumber(), 240);
}

TEST_F(CalendarDates, PlannedMatchOfAnIndividualTournament) {
  auto planned = std::make_shared<model::PlannedMatchItem>();
  EXPECT_FALSE(planned->isIndividualTournament());
  planned->setIndividualTeamHomeId(QStringLiteral("side-1"));
  EXPECT_TRUE(planned->isIndividualTournament());

  auto tournament = std::make_shared<model::Tournament>();
  tournament->setId(QStringLiteral("0b8e4c1e-6f5d-4a51-9c43-2d0f2c7b9a10"));
  tournament->setTournamentType(model::ETournamentType::teamBased());
  client().addItemToCache(tournament);
  planned->setTournament(tournament);
  EXPECT_FALSE(planned->isIndividualTournament());
  tournament->setTournamentType(model::ETournamentType::individual());
  EXPECT_TRUE(planned->isIndividualTournament());
}

}  // namespace
}  // namespace modeltest
