#include "controls/zym_user_date.h"

#include "data_framework/records/zym_date_helper.h"

#include <gtest/gtest.h>

namespace {

using datetime::DateTime;
using zym::ZymUserDate;

const ZymUserDate& ud() { return ZymUserDate::instance; }

TEST(ZymUserDateTest, ParsesDates) {
  const struct {
    const char* text;
    std::optional<DateTime> expected;
  } cases[] = {
      {" 03.11.2026 \t", DateTime::local(2026, 11, 3)},
      {"3.11.2026", DateTime::local(2026, 11, 3)},
      {"29.02.2024", DateTime::local(2024, 2, 29)},
      {"01.01.1800", DateTime::local(1800, 1, 1)},
      {"15.06.1850", DateTime::local(1850, 6, 15)},
      {"31.12.2200", DateTime::local(2200, 12, 31)},
      {"29.02.2025", std::nullopt},
      {"31.02.2025", std::nullopt},
      {"31.12.1799", std::nullopt},
      {"01.01.2201", std::nullopt},
      {"03.11.26", std::nullopt},
      {"03/11/2026", std::nullopt},
      {"03-11-2026", std::nullopt},
      {"03112026", std::nullopt},
      {"03.11.2026x", std::nullopt},
      {"03. 11.2026", std::nullopt},
      {"01.02.02025", std::nullopt},
      {"01.13.2025", std::nullopt},
      {"00.12.2025", std::nullopt},
      {"99999999999.1.2025", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ud().tryParseDate(QString::fromUtf8(c.text)), c.expected) << c.text;
  }
}

TEST(ZymUserDateTest, ParsesTimesStrictAndLoose) {
  const struct {
    const char* text;
    int strict;  // hour * 60 + minute, -1 for no value
    int loose;
  } cases[] = {
      {"9:05", 9 * 60 + 5, 9 * 60 + 5},
      {"23:59", 23 * 60 + 59, 23 * 60 + 59},
      {" 09:30 ", 9 * 60 + 30, 9 * 60 + 30},
      {"24:00", -1, -1},
      {"12:60", -1, -1},
      {"930", -1, -1},
      {"9.30", -1, 9 * 60 + 30},
      {"9-30", -1, 9 * 60 + 30},
      {"9:5", -1, 9 * 60 + 5},
      {"9", -1, 9 * 60},
      {"09", -1, 9 * 60},
      {"9:", -1, 9 * 60},
      {"0930", -1, 9 * 60 + 30},
      {"123", -1, 12 * 60 + 3},
      {"1230", -1, 12 * 60 + 30},
      {"24", -1, -1},
      {"7:60", -1, -1},
      {"12345", -1, -1},
      {"", -1, -1},
  };
  const auto minutes = [](const std::optional<DateTime>& value) {
    if (!value) return -1;
    EXPECT_EQ(value->year(), 1970);
    EXPECT_EQ(value->day(), 1);
    return value->hour() * 60 + value->minute();
  };
  for (const auto& c : cases) {
    EXPECT_EQ(minutes(ud().tryParseTime(QString::fromUtf8(c.text))), c.strict) << c.text;
    EXPECT_EQ(minutes(ud().tryParseLooseTime(QString::fromUtf8(c.text))), c.loose) << c.text;
  }
}

TEST(ZymUserDateTest, Formats) {
  EXPECT_EQ(ud().formatDate(DateTime::local(2026, 11, 3, 15)), QStringLiteral("03.11.2026"));
  EXPECT_EQ(ud().formatShortDate(DateTime::local(2026, 11, 3)), QStringLiteral("03.11.26"));
  EXPECT_EQ(ud().formatDate(DateTime::local(1850, 6, 15)), QStringLiteral("15.06.1850"));
  EXPECT_EQ(ud().formatTime(DateTime::local(2026, 11, 3, 9, 5)), QStringLiteral("09:05"));
  EXPECT_EQ(ud().formatDate(zym::ZymDateHelper::minDate()), QString());
  EXPECT_EQ(ud().formatShortDate(zym::ZymDateHelper::minDate()), QString());
  EXPECT_EQ(ud().dateHint(), QStringLiteral("03.11.2026"));
  // What is shown parses back to the same day, the 1800s included.
  for (const auto& date :
       {DateTime::local(1800, 1, 1), DateTime::local(1899, 12, 31), DateTime::local(2024, 2, 29)}) {
    EXPECT_EQ(ud().tryParseDate(ud().formatDate(date)), date);
  }
}

}  // namespace
