#include "controls/periods/zym_time_picker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using std::chrono::minutes;
using zym::ZymTimePicker;

TEST(ZymTimePickerTest, CommitsInPlaceForms) {
  const struct {
    const char* typed;
    int reported;  // minutes of the day, -1 for nothing
    const char* text;
  } cases[] = {
      {"9:05", 9 * 60 + 5, "09:05"},
      {"0930", 9 * 60 + 30, "09:30"},
      {" 23:59 ", 23 * 60 + 59, "23:59"},
      {"930", -1, "930"},
      {"9", -1, "9"},
      {"9.30", -1, "9.30"},
      {"24:00", -1, "24:00"},
      {"08:00", 8 * 60, "08:00"},
  };
  for (const auto& c : cases) {
    std::vector<int> reported;
    ZymTimePicker picker(minutes(8 * 60), [&reported](minutes m) {
      reported.push_back(static_cast<int>(m.count()));
    });
    EXPECT_EQ(picker.text(), QStringLiteral("08:00"));
    picker.setText(QString::fromLatin1(c.typed));
    emit picker.textEdited(picker.text());
    picker.commitInline();
    if (c.reported < 0) {
      EXPECT_TRUE(reported.empty()) << c.typed;
      EXPECT_TRUE(picker.isDirty()) << c.typed;
      EXPECT_EQ(picker.currentTime(), minutes(8 * 60)) << c.typed;
    } else {
      // An unchanged time is reported too.
      EXPECT_EQ(reported, std::vector<int>{c.reported}) << c.typed;
      EXPECT_FALSE(picker.isDirty()) << c.typed;
    }
    EXPECT_EQ(picker.text(), QString::fromLatin1(c.text)) << c.typed;
  }
}

TEST(ZymTimePickerTest, NothingTypedCommitsNothing) {
  int calls = 0;
  ZymTimePicker picker(minutes(25 * 60 + 5), [&calls](minutes) { ++calls; });
  EXPECT_EQ(picker.text(), QStringLiteral("01:05"));
  picker.commitInline();
  EXPECT_EQ(calls, 0);
  picker.setInitialTime(minutes(10 * 60));
  EXPECT_EQ(picker.text(), QStringLiteral("10:00"));
}

}  // namespace

namespace {

TEST(TimePickerContentTest, PublishesTheDayAtTheTypedTime) {
  const datetime::DateTime day = datetime::DateTime::local(2024, 5, 8);
  std::vector<datetime::DateTime> published;
  zym::TimePickerContent content(
      datetime::DateTime::local(0, 1, 1, 9, 30), day,
      [&published](const datetime::DateTime& t) { published.push_back(t); });
  ASSERT_EQ(published.size(), 1U);
  EXPECT_EQ(published.back(), datetime::DateTime::local(2024, 5, 8, 9, 30));
  const struct {
    const char* text;
    std::optional<datetime::DateTime> expected;
  } cases[] = {
      {"25:75", datetime::DateTime::local(2024, 5, 8, 1, 15)},
      {"ab:05", datetime::DateTime::local(2024, 5, 8, 0, 5)},
      {"1230", std::nullopt},
  };
  for (const auto& c : cases) {
    published.clear();
    content.field()->setText(QString::fromLatin1(c.text));
    if (c.expected) {
      ASSERT_EQ(published.size(), 1U) << c.text;
      EXPECT_EQ(published.back(), *c.expected) << c.text;
    } else {
      EXPECT_TRUE(published.empty()) << c.text;
    }
  }
}

}  // namespace
