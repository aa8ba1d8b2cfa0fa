#include "controls/periods/zym_date_picker.h"

#include "data_framework/records/zym_date_helper.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using datetime::DateTime;
using zym::DatePickerContent;

struct Typing : ::testing::Test {
  std::vector<DateTime> reported;
  DatePickerContent content{zym::ZymDateHelper::minDate(), std::nullopt, std::nullopt,
                            [this](const DateTime& d) { reported.push_back(d); }};

  void type(const char* digits) {
    content.field()->setCursorPosition(0);
    QTest::keyClicks(content.field(), QString::fromLatin1(digits));
  }
};

TEST_F(Typing, EightDigitsSelectTheDay) {
  EXPECT_EQ(content.field()->text(), QStringLiteral(".."));
  type("290220");
  EXPECT_TRUE(reported.empty());
  type("29022024");
  EXPECT_EQ(content.field()->text(), QStringLiteral("29.02.2024"));
  ASSERT_EQ(reported.size(), 1U);
  EXPECT_EQ(reported.back(), DateTime::local(2024, 2, 29));
  EXPECT_EQ(content.calendarPicker()->selectedDate(), QDate(2024, 2, 29));
}

TEST_F(Typing, ImpossibleDateKeepsTextAndDate) {
  type("29022024");
  content.field()->clear();
  type("29022025");
  EXPECT_EQ(content.field()->text(), QStringLiteral("29.02.2025"));
  EXPECT_EQ(reported.size(), 1U);
  EXPECT_EQ(content.selectedDate(), DateTime::local(2024, 2, 29));
  EXPECT_EQ(content.calendarPicker()->selectedDate(), QDate(2024, 2, 29));
}

TEST_F(Typing, PickedDayRewritesTextOnce) {
  emit content.calendarPicker()->calendar()->clicked(QDate(2026, 11, 3));
  EXPECT_EQ(content.field()->text(), QStringLiteral("03.11.2026"));
  EXPECT_EQ(content.field()->cursorPosition(), 0);
  ASSERT_EQ(reported.size(), 1U);
  EXPECT_EQ(reported.back(), DateTime::local(2026, 11, 3));
}

TEST(ZymDatePickerTest, ConfirmingAtOnceGivesTheDateShown) {
  const DateTime initial = DateTime::local(2024, 5, 8);
  zym::ZymDatePicker picker({.initialDate = initial});
  EXPECT_EQ(picker.shownText(), QStringLiteral("08.05.24"));
  const struct {
    DateTime start;
    DateTime expected;
  } cases[] = {
      {DateTime::local(1754, 1, 1), initial},
      {DateTime::local(1850, 6, 15), DateTime::local(1850, 6, 15)},
      {DateTime::local(2020, 1, 2), DateTime::local(2020, 1, 2)},
  };
  for (const auto& c : cases) {
    std::optional<DateTime> confirmed;
    std::unique_ptr<zym::ZymPopUp> popUp(
        picker.buildPopup(c.start, [&confirmed](const DateTime& d) { confirmed = d; }));
    auto* content = popUp->findChild<DatePickerContent*>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->selectedDate(), c.expected);
    ASSERT_TRUE(zym::ZymPopUp::confirmOf(content));
    EXPECT_EQ(confirmed, c.expected);
  }
}

TEST(ZymDatePickerTest, CalendarLimits) {
  const DateTime far = DateTime::now().addDays(3 * 365);
  zym::ZymCalendarDatePicker picker(far, std::nullopt, std::nullopt, {});
  EXPECT_EQ(picker.calendar()->maximumDate(), far.toLocal().toQDate());
  EXPECT_EQ(picker.calendar()->minimumDate(), QDate(1, 1, 1));
}

TEST(ZymDatePickerTest, EmptyDateShowsNothing) {
  zym::ZymDatePicker picker({.initialDate = zym::ZymDateHelper::minDate()});
  EXPECT_EQ(picker.shownText(), QString());
}

}  // namespace
