#include "platform/datetime/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using datetime::DateTime;

constexpr std::int64_t kHour = 3'600'000'000LL;

// Runs each test in a fixed zone three hours east of UTC, so local results are the same on
// every machine; the previous zone comes back afterwards.
class DateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { useZone("ZYM-03:00"); }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  void useZone(const char* zone) {
    if (!captured_) {
      const char* current = std::getenv("TZ");
      if (current != nullptr) saved_ = std::string(current);
      captured_ = true;
    }
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  bool captured_ = false;
  std::optional<std::string> saved_;
};

struct ParseCase {
  const char* text;
  DateTime expected;
};

TEST_F(DateTimeTest, ParsesIsoTexts) {
  const ParseCase cases[] = {
      {"2024-03-07", DateTime::fromMicrosecondsSinceEpoch(
                         DateTime::utc(2024, 3, 7).microsecondsSinceEpoch() - 3 * kHour, false)},
      {"2024-03-07 10:15", DateTime::local(2024, 3, 7, 10, 15)},
      {"2024-03-07t10:15:30", DateTime::local(2024, 3, 7, 10, 15, 30)},
      {"2024-03-07Z", DateTime::utc(2024, 3, 7)},
      {"2024-03-07+03:00", DateTime::utc(2024, 3, 6, 21)},
      {"2024-03-07-0130", DateTime::utc(2024, 3, 7, 1, 30)},
      {"2024-03-07T10:15:30.5+05:30", DateTime::utc(2024, 3, 7, 4, 45, 30, 500'000)},
      {"2024-03-07T10:15:30,25z", DateTime::utc(2024, 3, 7, 10, 15, 30, 250'000)},
      {"2024-03-07T10:15:30.123456Z", DateTime::utc(2024, 3, 7, 10, 15, 30, 123'456)},
      {"2024-03-07T10:15:30.1234564Z", DateTime::utc(2024, 3, 7, 10, 15, 30, 123'456)},
      {"2024-03-07T10:15:30.1234565Z", DateTime::utc(2024, 3, 7, 10, 15, 30, 123'457)},
      {"2024-12-31T23:59:59.9999995Z", DateTime::utc(2025, 1, 1)},
      {"2024-02-29T00:00:00+02", DateTime::utc(2024, 2, 28, 22)},
      {"1754-01-01T00:00:00.000Z", DateTime::utc(1754, 1, 1)},
      {"0001-01-01T00:00:00Z", DateTime::utc(1, 1, 1)},
      {"0000-02-29T12:00:00Z", DateTime::utc(0, 2, 29, 12)},
      {"-000001-12-31T00:00:00Z", DateTime::utc(-1, 12, 31)},
      {"+010000-01-01T00:00:00Z", DateTime::utc(10000, 1, 1)},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    const DateTime parsed = DateTime::parseIso(QString::fromUtf8(c.text));
    EXPECT_EQ(parsed.microsecondsSinceEpoch(), c.expected.microsecondsSinceEpoch());
    EXPECT_EQ(parsed.isUtc(), c.expected.isUtc());
  }
}

TEST_F(DateTimeTest, RejectsTextsThatAreNotIso) {
  const char* cases[] = {
      "",
      "2024-3-7",
      "20240307",
      "2024-02-30",
      "2023-02-29",
      "1900-02-29",
      "2024-13-01",
      "2024-03-07T24:00",
      "2024-03-07T10",
      "2024-03-07T10:60",
      "2024-03-07T10:15:60",
      "2024-03-07T10:15:30.",
      "2024-03-07T10:15:30.12345678Z",
      "2024-03-07X",
      "2024-03-07T10:15+3:00",
      "2024-03-07T10:15+24:00",
      " 2024-03-07",
      "2024-03-07Z ",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_THROW((void)DateTime::parseIso(QString::fromUtf8(text)), datetime::DateTimeFormatError);
    EXPECT_FALSE(DateTime::tryParseIso(QString::fromUtf8(text)).has_value());
  }
}

TEST_F(DateTimeTest, WritesIsoTexts) {
  struct Case {
    DateTime value;
    const char* text;
  };
  const Case cases[] = {
      {DateTime::utc(2024, 3, 7, 10, 15, 30, 123'000), "2024-03-07T10:15:30.123Z"},
      {DateTime::utc(2024, 3, 7, 10, 15, 30, 123'456), "2024-03-07T10:15:30.123456Z"},
      {DateTime::utc(2024, 3, 7, 10, 15, 30, 7), "2024-03-07T10:15:30.000007Z"},
      {DateTime::utc(1754, 1, 1), "1754-01-01T00:00:00.000Z"},
      {DateTime::utc(1, 1, 1), "0001-01-01T00:00:00.000Z"},
      {DateTime::utc(0, 1, 1), "0000-01-01T00:00:00.000Z"},
      {DateTime::utc(-5, 6, 1), "-000005-06-01T00:00:00.000Z"},
      {DateTime::utc(12345, 1, 1), "+012345-01-01T00:00:00.000Z"},
      {DateTime::local(2024, 3, 7, 10, 15), "2024-03-07T10:15:00.000"},
      {DateTime::utc(2024, 3, 7, 10).toLocal(), "2024-03-07T13:00:00.000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.toIsoString(), QString::fromUtf8(c.text));
    // What is written reads back as the same value.
    EXPECT_EQ(DateTime::parseIso(c.value.toIsoString()), c.value) << c.text;
  }
}

TEST_F(DateTimeTest, WallFieldsFollowTheZoneFlag) {
  const DateTime local = DateTime::local(1754, 1, 1, 1, 2, 3, 4);
  const datetime::CivilFields f = local.fields();
  EXPECT_EQ(f.year, 1754);
  EXPECT_EQ(f.month, 1);
  EXPECT_EQ(f.day, 1);
  EXPECT_EQ(f.hour, 1);
  EXPECT_EQ(f.minute, 2);
  EXPECT_EQ(f.second, 3);
  EXPECT_EQ(f.microsecond, 4);
  EXPECT_EQ(local.offsetFromUtcSeconds(), 3 * 3600);

  const DateTime utc = local.toUtc();
  EXPECT_EQ(utc.year(), 1753);
  EXPECT_EQ(utc.month(), 12);
  EXPECT_EQ(utc.day(), 31);
  EXPECT_EQ(utc.hour(), 22);
  EXPECT_TRUE(utc.isAtSameMomentAs(local));
  EXPECT_FALSE(utc == local);
  EXPECT_TRUE((utc <=> local) == std::strong_ordering::equal);

  // Fields roll over like calendar arithmetic: month 13 is January of the next year.
  EXPECT_EQ(DateTime::utc(2023, 13, 1), DateTime::utc(2024, 1, 1));
  EXPECT_EQ(DateTime::utc(2024, 3, 0), DateTime::utc(2024, 2, 29));
}

TEST_F(DateTimeTest, LocalWallTimeInAClockChangeGapUsesTheEarlierOffset) {
  useZone("CET-1CEST,M3.5.0,M10.5.0/3");
  // 02:30 on 31 March 2024 does not exist in Central Europe; it is read at +01:00.
  const DateTime skipped = DateTime::local(2024, 3, 31, 2, 30);
  EXPECT_EQ(skipped.toUtc(), DateTime::utc(2024, 3, 31, 1, 30));
  EXPECT_EQ(skipped.hour(), 3);
  // Summer and winter offsets of the same zone.
  EXPECT_EQ(DateTime::local(2024, 7, 1).offsetFromUtcSeconds(), 7200);
  EXPECT_EQ(DateTime::local(2024, 1, 1).offsetFromUtcSeconds(), 3600);
}

TEST_F(DateTimeTest, ConvertsToAndFromQt) {
  const DateTime utc = DateTime::utc(2024, 3, 7, 10, 15, 30, 123'456);
  const QDateTime qt = utc.toQDateTime();
  EXPECT_EQ(qt.timeSpec(), Qt::UTC);
  EXPECT_EQ(qt, QDateTime(QDate(2024, 3, 7), QTime(10, 15, 30, 123), Qt::UTC));
  // Qt keeps milliseconds: the microseconds below them are dropped.
  EXPECT_EQ(DateTime::fromQDateTime(qt), DateTime::utc(2024, 3, 7, 10, 15, 30, 123'000));

  const DateTime local =
      DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 7), QTime(9, 0), Qt::LocalTime));
  EXPECT_FALSE(local.isUtc());
  EXPECT_EQ(local.hour(), 9);
  EXPECT_EQ(local.toQDateTime().timeSpec(), Qt::LocalTime);

  EXPECT_EQ(DateTime::fromQDate(QDate(1754, 1, 1), true), DateTime::utc(1754, 1, 1));
  EXPECT_EQ(DateTime::fromQDate(QDate(2024, 2, 29)), DateTime::local(2024, 2, 29));
  EXPECT_EQ(DateTime::utc(1, 1, 1).toQDate(), QDate(1, 1, 1));
  EXPECT_EQ(DateTime::local(2024, 3, 7, 23, 59).toQDate(), QDate(2024, 3, 7));
}

TEST_F(DateTimeTest, CalendarArithmetic) {
  EXPECT_EQ(datetime::daysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(datetime::daysFromCivil(0, 1, 1), -719528);
  EXPECT_EQ(datetime::daysFromCivil(2000, 3, 1), 11017);
  struct Leap {
    int year;
    bool leap;
  };
  for (const Leap c : {Leap{0, true}, Leap{1, false}, Leap{1700, false}, Leap{1900, false},
                       Leap{2000, true}, Leap{2024, true}, Leap{-4, true}}) {
    EXPECT_EQ(datetime::isLeapYear(c.year), c.leap) << c.year;
  }
  EXPECT_EQ(DateTime::utc(1754, 1, 1).addDays(1), DateTime::utc(1754, 1, 2));
  EXPECT_EQ(DateTime::utc(1754, 1, 1).addSeconds(-1), DateTime::utc(1753, 12, 31, 23, 59, 59));
  EXPECT_EQ(DateTime::utc(0, 1, 1).addMicroseconds(-1).toIsoString(),
            QStringLiteral("-000001-12-31T23:59:59.999999Z"));
  EXPECT_EQ(DateTime::fromMillisecondsSinceEpoch(-1, true).millisecondsSinceEpoch(), -1);
}

}  // namespace
