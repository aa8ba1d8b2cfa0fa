#include "data_framework/records/zym_period.h"

#include "tests/model/domain/zone_guard.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using datetime::DateTime;
using zym::ZymPeriod;
using zym::ZymPeriodType;

DateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
  return DateTime::local(y, m, d, h, mi, s, us);
}
DateTime last(int y, int m, int d) { return at(y, m, d, 23, 59, 59, 999999); }

ZymPeriod range(const DateTime& begin, const DateTime& end,
                ZymPeriodType type = ZymPeriodType::week) {
  ZymPeriod p;
  p.beginDate = begin;
  p.endDate = end;
  p.type = type;
  return p;
}

TEST(ZymPeriodTest, NewPeriodSpansCurrentMonthWithTypeWeek) {
  const ZymPeriod p;
  const auto now = DateTime::now().fields();
  EXPECT_EQ(p.type, ZymPeriodType::week);
  EXPECT_EQ(p.beginDate, at(now.year, now.month, 1));
  EXPECT_EQ(p.endDate, last(now.year, now.month, datetime::daysInMonth(now.year, now.month)));
}

struct SetCase {
  const char* name;
  std::function<void(ZymPeriod&)> set;
  DateTime begin;
  DateTime end;
};

TEST(ZymPeriodTest, SetToUnitGivesUnitBoundaries) {
  const std::vector<SetCase> cases = {
      {"day", [](ZymPeriod& p) { p.setToDay(at(2024, 5, 8, 14, 30)); }, at(2024, 5, 8),
       last(2024, 5, 8)},
      {"week from Wednesday", [](ZymPeriod& p) { p.setToWeek(at(2024, 5, 8, 9)); }, at(2024, 5, 5),
       last(2024, 5, 11)},
      {"week from Sunday", [](ZymPeriod& p) { p.setToWeek(at(2024, 5, 5)); }, at(2024, 5, 5),
       last(2024, 5, 11)},
      {"leap February", [](ZymPeriod& p) { p.setToMonth(at(2024, 2, 10)); }, at(2024, 2, 1),
       last(2024, 2, 29)},
      {"February", [](ZymPeriod& p) { p.setToMonth(at(2025, 2, 28)); }, at(2025, 2, 1),
       last(2025, 2, 28)},
      {"quarter", [](ZymPeriod& p) { p.setToQuarter(at(2024, 8, 15)); }, at(2024, 7, 1),
       last(2024, 9, 30)},
      {"year", [](ZymPeriod& p) { p.setToYear(at(2024, 8, 15)); }, at(2024, 1, 1),
       last(2024, 12, 31)},
      {"period", [](ZymPeriod& p) { p.setToPeriod(range(at(2024, 3, 1, 10), at(2024, 3, 15, 8))); },
       at(2024, 3, 1), last(2024, 3, 15)},
      {"period from itself",
       [](ZymPeriod& p) {
         p = range(at(2024, 3, 1, 10), at(2024, 3, 15, 8));
         p.setToPeriod(p);
       },
       at(2024, 3, 1), last(2024, 3, 15)},
      {"period with time",
       [](ZymPeriod& p) { p.setToPeriodWithTime(range(at(2024, 3, 1, 10), at(2024, 3, 15, 8))); },
       at(2024, 3, 1, 10), at(2024, 3, 15, 8)},
  };
  for (const auto& c : cases) {
    ZymPeriod p;
    c.set(p);
    EXPECT_EQ(p.beginDate, c.begin) << c.name;
    EXPECT_EQ(p.endDate, c.end) << c.name;
  }
}

struct StepCase {
  const char* name;
  ZymPeriod start;
  ZymPeriodType type;
  int sign;
  DateTime begin;
  DateTime end;
};

TEST(ZymPeriodTest, PlusAndMinusStepOneUnit) {
  const std::vector<StepCase> cases = {
      {"quarter into next year", range(at(2024, 10, 1), last(2024, 12, 31)), ZymPeriodType::quarter,
       1, at(2025, 1, 1), last(2025, 3, 31)},
      {"quarter back", range(at(2025, 1, 1), last(2025, 3, 31)), ZymPeriodType::quarter, -1,
       at(2024, 10, 1), last(2024, 12, 31)},
      {"day over new year", range(at(2024, 12, 31), last(2024, 12, 31)), ZymPeriodType::day, 1,
       at(2025, 1, 1), last(2025, 1, 1)},
      {"month after leap February", range(at(2024, 2, 1), last(2024, 2, 29)), ZymPeriodType::month,
       1, at(2024, 3, 1), last(2024, 3, 31)},
      {"week", range(at(2024, 5, 5), last(2024, 5, 11)), ZymPeriodType::week, 1, at(2024, 5, 12),
       last(2024, 5, 18)},
      {"year back", range(at(2024, 1, 1), last(2024, 12, 31)), ZymPeriodType::year, -1,
       at(2023, 1, 1), last(2023, 12, 31)},
      {"period slides", range(at(2024, 5, 5), last(2024, 5, 11)), ZymPeriodType::period, 1,
       at(2024, 5, 6), last(2024, 5, 12)},
      {"period with time slides back", range(at(2024, 5, 5, 10), at(2024, 5, 6, 8)),
       ZymPeriodType::periodWidthTime, -1, at(2024, 5, 4, 10), at(2024, 5, 5, 8)},
      {"custom stays", range(at(2024, 5, 5, 10), at(2024, 5, 6, 8)), ZymPeriodType::custom, 1,
       at(2024, 5, 5, 10), at(2024, 5, 6, 8)},
  };
  for (auto c : cases) {
    if (c.sign > 0) {
      c.start.plus(c.type);
    } else {
      c.start.minus(c.type);
    }
    EXPECT_EQ(c.start.beginDate, c.begin) << c.name;
    EXPECT_EQ(c.start.endDate, c.end) << c.name;
  }
}

// A step is one calendar day even when the clocks change in between (23 or 25 hours).
TEST(ZymPeriodTest, StepsUseCalendarDaysAcrossClockChanges) {
  modeltest::ZoneGuard zone("Europe/Berlin");
  ZymPeriod p = range(at(2024, 3, 30), last(2024, 4, 1));
  p.plus(ZymPeriodType::period);
  EXPECT_EQ(p.beginDate, at(2024, 3, 31));
  EXPECT_EQ(p.endDate, last(2024, 4, 2));
  ZymPeriod autumn = range(at(2024, 10, 26, 8), at(2024, 10, 27, 20));
  autumn.plus(ZymPeriodType::periodWidthTime);
  EXPECT_EQ(autumn.beginDate, at(2024, 10, 27, 8));
  EXPECT_EQ(autumn.endDate, at(2024, 10, 28, 20));
  ZymPeriod day = range(at(2024, 3, 31), last(2024, 3, 31));
  day.plus(ZymPeriodType::day);
  EXPECT_EQ(day.beginDate, at(2024, 4, 1));
  EXPECT_EQ(day._detectPeriodType(), ZymPeriodType::day);
}

TEST(ZymPeriodTest, DetectsKindFromEnds) {
  const auto today = DateTime::now();
  const auto f = today.fields();
  const struct {
    const char* name;
    ZymPeriod period;
    ZymPeriodType expected;
  } cases[] = {
      {"year", range(at(2024, 1, 1), last(2024, 12, 31)), ZymPeriodType::year},
      {"quarter", range(at(2024, 4, 1), last(2024, 6, 30)), ZymPeriodType::quarter},
      {"month", range(at(2024, 3, 1), last(2024, 3, 31)), ZymPeriodType::month},
      {"week", range(at(2024, 5, 5), last(2024, 5, 11)), ZymPeriodType::week},
      {"day", range(at(f.year, f.month, f.day), last(f.year, f.month, f.day)), ZymPeriodType::day},
      {"exclusive midnight end",
       range(at(f.year, f.month, f.day), ZymPeriod::beginOfDay(today).addDays(1)),
       ZymPeriodType::period},
      {"hours of a day", range(at(2024, 5, 1, 10), at(2024, 5, 1, 18)),
       ZymPeriodType::periodWidthTime},
      {"whole days not a unit", range(at(2024, 3, 1), last(2024, 3, 15)),
       ZymPeriodType::periodWidthTime},
  };
  for (const auto& c : cases) EXPECT_EQ(c.period._detectPeriodType(), c.expected) << c.name;
}

TEST(ZymPeriodTest, QuarterOfEveryMonth) {
  const int expected[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(ZymPeriod::getQuarter(at(2024, month, 15)), expected[month - 1]) << month;
  }
}

TEST(ZymPeriodTest, StaticDayAndWeekEnds) {
  EXPECT_EQ(ZymPeriod::beginOfDay(at(2024, 5, 8, 13, 5)), at(2024, 5, 8));
  EXPECT_EQ(ZymPeriod::endOfDay(at(2024, 5, 8, 13, 5)), at(2024, 5, 8, 23, 59, 59));
  EXPECT_EQ(ZymPeriod::endOfWeek(at(2024, 5, 8)), at(2024, 5, 12, 23, 59, 59));
  EXPECT_EQ(ZymPeriod::endOfWeek(at(2024, 5, 12, 10)), at(2024, 5, 12, 23, 59, 59));
  ZymPeriod day;
  day.setToDay(at(2024, 5, 8));
  EXPECT_LT(ZymPeriod::endOfDay(at(2024, 5, 8)), day.endDate);
}

TEST(ZymPeriodTest, TextByKind) {
  const QString en = QStringLiteral("en");
  const struct {
    ZymPeriod period;
    bool withTime;
    QString expected;
  } cases[] = {
      {range(at(2024, 1, 1), last(2024, 12, 31), ZymPeriodType::year), false,
       QString::fromUtf8("2024 г.")},
      {range(at(2024, 1, 1), last(2024, 3, 31), ZymPeriodType::quarter), false,
       QString::fromUtf8("1 квартал 2024 г.")},
      {range(at(2024, 5, 1), last(2024, 5, 31), ZymPeriodType::month), false,
       QString::fromUtf8("May 2024 г.")},
      {range(at(2024, 5, 8), last(2024, 5, 8), ZymPeriodType::day), false,
       QString::fromUtf8("8 May 2024 г.")},
      {range(at(2024, 5, 5), last(2024, 5, 11), ZymPeriodType::week), true,
       QStringLiteral("05.05.24 - 11.05.24")},
      {range(at(2024, 5, 5), last(2024, 5, 11), ZymPeriodType::periodWidthTime), true,
       QStringLiteral("05.05.24 (00:00) - 11.05.24 (23:59)")},
      {range(at(2024, 5, 5), last(2024, 5, 11), ZymPeriodType::periodWidthTime), false,
       QStringLiteral("05.05.24 - 11.05.24")},
      {range(at(2024, 5, 5), last(2024, 7, 11), ZymPeriodType::custom), false,
       QString::fromUtf8("May 2024 г. - Jul 2024 г.")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.period.getDateText(c.withTime, en), c.expected);
  // An empty end formats as nothing; the begin is still shown.
  const ZymPeriod open = range(at(2024, 5, 5), DateTime::utc(1754, 1, 1), ZymPeriodType::period);
  EXPECT_EQ(open.getDateText(false, en), QStringLiteral("05.05.24 - "));
}

}  // namespace
