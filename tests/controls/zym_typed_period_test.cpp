#include "controls/periods/zym_typed_period.h"

#include "tests/model/domain/zone_guard.h"

#include <gtest/gtest.h>

namespace {

using datetime::DateTime;
using zym::ZymPeriodGranularity;
using zym::ZymTimeOfDay;
using zym::ZymTimeOfDayPeriod;
using zym::ZymTypedPeriod;

DateTime at(int y, int m, int d, int h = 0, int mi = 0) { return DateTime::local(y, m, d, h, mi); }
DateTime last(int y, int m, int d) { return DateTime::local(y, m, d, 23, 59, 59, 999999); }

TEST(ZymTypedPeriodTest, GranularityFollowsTheEnds) {
  const auto f = DateTime::now().fields();
  const struct {
    const char* name;
    DateTime begin;
    DateTime end;
    ZymPeriodGranularity expected;
  } cases[] = {
      {"today", at(f.year, f.month, f.day), last(f.year, f.month, f.day),
       ZymPeriodGranularity::day},
      {"days", at(2024, 5, 1), last(2024, 5, 3), ZymPeriodGranularity::days},
      {"hours", at(2024, 5, 1, 10), at(2024, 5, 1, 18), ZymPeriodGranularity::custom},
      {"midnight end", at(2024, 5, 1), at(2024, 5, 2), ZymPeriodGranularity::custom},
      {"month", at(2024, 5, 1), last(2024, 5, 31), ZymPeriodGranularity::month},
      {"year", at(2024, 1, 1), last(2024, 12, 31), ZymPeriodGranularity::year},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZymTypedPeriod(c.begin, c.end).granularity(), c.expected) << c.name;
  }
}

TEST(ZymTypedPeriodTest, QuarterStepsBothWays) {
  const auto q = ZymTypedPeriod::quarter(at(2024, 8, 15));
  EXPECT_EQ(q.begin(), at(2024, 7, 1));
  EXPECT_EQ(q.end(), last(2024, 9, 30));
  EXPECT_EQ(q.granularity(), ZymPeriodGranularity::quarter);
  EXPECT_EQ(q.add(), ZymTypedPeriod::quarter(at(2024, 11, 1)));
  EXPECT_EQ(q.sub(), ZymTypedPeriod::quarter(at(2024, 4, 1)));
}

TEST(ZymTypedPeriodTest, DaysAndCustomSteps) {
  const auto days = ZymTypedPeriod::days(at(2024, 5, 1, 15), at(2024, 5, 3, 9));
  EXPECT_EQ(days.add(), ZymTypedPeriod(at(2024, 5, 3), last(2024, 5, 5)));
  EXPECT_EQ(days.sub(), ZymTypedPeriod(at(2024, 4, 29), last(2024, 5, 1)));
  const ZymTypedPeriod hours(at(2024, 5, 1, 10), at(2024, 5, 1, 18));
  EXPECT_EQ(hours.add(), ZymTypedPeriod::day(at(2024, 5, 1)));
  EXPECT_EQ(hours.sub(), hours);
  const ZymTypedPeriod twoDays(at(2024, 5, 1, 10), at(2024, 5, 3, 18));
  EXPECT_EQ(twoDays.sub(), ZymTypedPeriod(at(2024, 4, 29, 10), at(2024, 5, 1, 18)));
}

// Whole days are counted on the calendar, so an autumn night of 25 hours does not add one.
TEST(ZymTypedPeriodTest, DaysStepAcrossClockChange) {
  modeltest::ZoneGuard zone("Europe/Berlin");
  const auto days = ZymTypedPeriod::days(at(2024, 10, 26), at(2024, 10, 28));
  EXPECT_EQ(days.add(), ZymTypedPeriod::days(at(2024, 10, 28), at(2024, 10, 30)));
  const auto spring = ZymTypedPeriod::days(at(2024, 3, 30), at(2024, 4, 1));
  EXPECT_EQ(spring.sub(), ZymTypedPeriod::days(at(2024, 3, 28), at(2024, 3, 30)));
}

TEST(ZymTypedPeriodTest, ChangeTypeAroundTheMiddle) {
  const auto days = ZymTypedPeriod::days(at(2024, 5, 1), at(2024, 5, 20));
  EXPECT_EQ(days.changeType(ZymPeriodGranularity::month), ZymTypedPeriod::month(at(2024, 5, 1)));
  EXPECT_EQ(days.changeType(ZymPeriodGranularity::week), ZymTypedPeriod::week(at(2024, 5, 10)));
  const auto month = ZymTypedPeriod::month(at(2024, 5, 1));
  const auto asDays = month.changeType(ZymPeriodGranularity::days);
  EXPECT_EQ(asDays, month);
  EXPECT_EQ(asDays.granularity(), ZymPeriodGranularity::month);
}

TEST(ZymTypedPeriodTest, ConvertsToAndFromFilterPeriod) {
  zym::ZymPeriod period;
  period.beginDate = at(2024, 5, 1);
  period.endDate = last(2024, 5, 3);
  period.type = zym::ZymPeriodType::period;
  const auto typed = zym::ZymPeriodExtension::toZymTypedPeriod(period);
  EXPECT_EQ(typed.granularity(), ZymPeriodGranularity::days);
  EXPECT_EQ(zym::ZymTypedPeriodExtension::toZymPeriod(typed).type, zym::ZymPeriodType::period);

  period.endDate = at(2024, 5, 2);
  const auto midnight = zym::ZymPeriodExtension::toZymTypedPeriod(period);
  EXPECT_EQ(midnight.granularity(), ZymPeriodGranularity::custom);
  const auto back = zym::ZymTypedPeriodExtension::toZymPeriod(midnight);
  EXPECT_EQ(back.type, zym::ZymPeriodType::periodWidthTime);
  EXPECT_EQ(back.endDate, at(2024, 5, 2));
}

TEST(ZymTypedPeriodTest, OutOfOrderEndsThrow) {
  try {
    (void)ZymTimeOfDayPeriod::date(at(2024, 5, 1, 18), at(2024, 5, 2, 9));
    FAIL() << "no error";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(QString::fromUtf8(error.what()),
              QString::fromUtf8("Начало периода (18:00) не может быть позже конца (09:00)"));
  }
  EXPECT_THROW(ZymTypedPeriod(at(2024, 5, 2), at(2024, 5, 1)), std::invalid_argument);
  EXPECT_NO_THROW(ZymTypedPeriod(at(2024, 5, 2), at(2024, 5, 2)));
}

TEST(ZymTypedPeriodTest, EmptinessAndEquality) {
  EXPECT_FALSE(ZymTypedPeriod(DateTime::local(0, 1, 1), DateTime::local(0, 1, 1)).isNotEmpty());
  EXPECT_TRUE(ZymTypedPeriod::day(at(2024, 5, 1)).isNotEmpty());
  EXPECT_FALSE(ZymTimeOfDayPeriod(ZymTimeOfDay{}, ZymTimeOfDay{}).isNotEmpty());
  EXPECT_TRUE(ZymTimeOfDayPeriod(ZymTimeOfDay{}, ZymTimeOfDay{9, 30}).isNotEmpty());
  EXPECT_EQ(ZymTypedPeriod::days(at(2024, 5, 1), at(2024, 5, 31)),
            ZymTypedPeriod::month(at(2024, 5, 17)));
}

TEST(ZymTypedPeriodTest, TextFromSkeletons) {
  const QString en = QStringLiteral("en");
  EXPECT_EQ(ZymTypedPeriod::quarter(at(2024, 5, 8)).dateText(en), QStringLiteral("Q2 2024"));
  EXPECT_EQ(ZymTypedPeriod::day(at(2024, 5, 8)).dateText(en), QStringLiteral("5/8/2024, Wed"));
  EXPECT_EQ(ZymTypedPeriod::year(at(2024, 5, 8)).dateText(en), QStringLiteral("2024"));
  EXPECT_EQ(ZymTypedPeriod::days(at(2024, 5, 1), at(2024, 5, 3)).toString(),
            QStringLiteral("5/1/2024 - 5/3/2024"));
  // Thai reads Christian-era years, not the Buddhist calendar's 2567.
  EXPECT_TRUE(ZymTypedPeriod::year(at(2024, 5, 8)).dateText(QStringLiteral("th")).contains("2024"));
}

}  // namespace
