#include "model/time_period.h"

#include "model/calendar_date.h"

namespace model {

namespace {

datetime::DateTime atTime(const datetime::DateTime& date, int hour, int minute) {
  const datetime::CivilFields f = date.fields();
  return datetime::DateTime::local(f.year, f.month, f.day, hour, minute);
}

}  // namespace

DateTimePeriod DateTimePeriod::time(const datetime::DateTime& date, int fromHour, int fromMinute,
                                    int toHour, int toMinute) {
  return {atTime(date, fromHour, fromMinute), atTime(date, toHour, toMinute)};
}

std::int64_t DateTimePeriod::daysNumber() const {
  if (isEmpty()) return 0;
  const datetime::CivilFields b = begin().fields();
  const datetime::CivilFields e = end().fields();
  const std::int64_t wallDifference =
      datetime::DateTime::utc(e.year, e.month, e.day, e.hour, e.minute, e.second, e.microsecond)
          .microsecondsSinceEpoch() -
      datetime::DateTime::utc(b.year, b.month, b.day, b.hour, b.minute, b.second, b.microsecond)
          .microsecondsSinceEpoch();
  return wallDifference / kMicrosecondsPerDay + 1;
}

std::int64_t DateTimePeriod::dayNumberByDate(const datetime::DateTime& date) const {
  if (!checkIn(date)) return -1;
  return calendarDaysBetween(begin().toLocal(), date.toLocal());
}

datetime::DateTime DateTimePeriod::dateByDayNumber(int n) const {
  return calendarDate(begin().toLocal(), n);
}

datetime::DateTime TimeOfDayPeriod::beginDate(const datetime::DateTime& date) const {
  return atTime(date, begin().hour, begin().minute);
}

datetime::DateTime TimeOfDayPeriod::endDate(const datetime::DateTime& date) const {
  return atTime(date, end().hour, end().minute);
}

}  // namespace model
