#pragma once

#include "platform/datetime/date_time.h"

#include <QString>

namespace zym {

enum class ZymPeriodType { year, quarter, month, week, day, period, periodWidthTime, custom };

// Local calendar arithmetic shared by the period models. Steps by days move the calendar
// date and keep the wall time, so a step across a clock change is still one day.
namespace period_calendar {
// 00:00:00.000000 of the date's local day.
[[nodiscard]] datetime::DateTime startOfDay(const datetime::DateTime& date);
// 23:59:59.999999 of the date's local day.
[[nodiscard]] datetime::DateTime lastInstantOfDay(const datetime::DateTime& date);
[[nodiscard]] datetime::DateTime addCalendarDays(const datetime::DateTime& date, int days);
// Keeps the time of day and clamps the day to the target month's length.
[[nodiscard]] datetime::DateTime addMonths(const datetime::DateTime& date, int months);
// 0 = Sunday ... 6 = Saturday.
[[nodiscard]] int weekday(const datetime::DateTime& date);
// The Sunday on or before the date, at 00:00.
[[nodiscard]] datetime::DateTime startOfSundayWeek(const datetime::DateTime& date);
[[nodiscard]] datetime::DateTime startOfMonth(const datetime::DateTime& date);
[[nodiscard]] datetime::DateTime startOfQuarter(const datetime::DateTime& date);
[[nodiscard]] datetime::DateTime startOfYear(const datetime::DateTime& date);
// Whole days from `begin` to `end` on the wall clock: calendar days, one less when the
// end's time of day is earlier than the begin's.
[[nodiscard]] int wholeDaysBetween(const datetime::DateTime& begin, const datetime::DateTime& end);
}  // namespace period_calendar

// The mutable date range of a list filter. Set operations change only the two ends; the
// caller sets `type`.
class ZymPeriod {
 public:
  ZymPeriod();

  datetime::DateTime beginDate;
  datetime::DateTime endDate;
  ZymPeriodType type = ZymPeriodType::week;

  void setToDay(const datetime::DateTime& date);
  // Sunday to Saturday.
  void setToWeek(const datetime::DateTime& date);
  void setToMonth(const datetime::DateTime& date);
  void setToQuarter(const datetime::DateTime& date);
  void setToYear(const datetime::DateTime& date);
  // Whole days from the other's begin day to its end day.
  void setToPeriod(const ZymPeriod& other);
  void setToPeriodWithTime(const ZymPeriod& other);

  void plus(ZymPeriodType stepType);
  void minus(ZymPeriodType stepType);

  [[nodiscard]] static int getQuarter(const datetime::DateTime& date);
  [[nodiscard]] ZymPeriodType _detectPeriodType() const;

  [[nodiscard]] QString getDateText(bool withTime, const QString& locale) const;
  [[nodiscard]] QString dateTextWithTime(const QString& locale) const {
    return getDateText(true, locale);
  }
  [[nodiscard]] QString dateTextWithoutTime(const QString& locale) const {
    return getDateText(false, locale);
  }

  [[nodiscard]] static datetime::DateTime beginOfDay(const datetime::DateTime& date);
  // 23:59:59 with zero milliseconds.
  [[nodiscard]] static datetime::DateTime endOfDay(const datetime::DateTime& date);
  // The Sunday ending the date's Monday-to-Sunday week, through endOfDay.
  [[nodiscard]] static datetime::DateTime endOfWeek(const datetime::DateTime& date);

 private:
  void step(ZymPeriodType stepType, int sign);
};

}  // namespace zym
