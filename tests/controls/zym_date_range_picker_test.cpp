#include "controls/periods/zym_date_range_picker.h"

#include <QCalendarWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using datetime::DateTime;

TEST(ZymDateRangeDialogTest, SavesTheTwoDaysInOrder) {
  const zym::ZymDateTimePeriod initial(DateTime::local(2024, 5, 1), DateTime::local(2024, 5, 3));
  zym::ZymDateRangeDialog dialog(initial, DateTime::local(2020, 1, 1), DateTime::local(2030, 1, 1));
  EXPECT_EQ(dialog.chosen(), initial);
  dialog.lastCalendar()->setSelectedDate(QDate(2024, 4, 28));
  EXPECT_EQ(dialog.chosen(),
            zym::ZymDateTimePeriod(DateTime::local(2024, 4, 28), DateTime::local(2024, 5, 1)));
  // Out of the limits: the calendar keeps the day within them.
  dialog.firstCalendar()->setSelectedDate(QDate(2019, 1, 1));
  EXPECT_EQ(dialog.firstCalendar()->selectedDate(), QDate(2020, 1, 1));
  dialog.saveButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ZymDateRangeDialogTest, EscapeClosesOnlyADismissibleDialog) {
  const zym::ZymDateTimePeriod initial(DateTime::local(2024, 5, 1), DateTime::local(2024, 5, 3));
  zym::ZymDateRangeDialog fixed(initial, DateTime::local(2020, 1, 1), DateTime::local(2030, 1, 1),
                                false);
  fixed.show();
  fixed.reject();
  EXPECT_TRUE(fixed.isVisible());
  zym::ZymDateRangeDialog loose(initial, DateTime::local(2020, 1, 1), DateTime::local(2030, 1, 1));
  loose.show();
  loose.reject();
  EXPECT_FALSE(loose.isVisible());
}

}  // namespace
