#pragma once

// Small period types of the planning screens and coaches' wishes. A period whose end lies
// before its beginning is made empty rather than refused: callers build periods from
// stored records, and one bad record must not break a screen.

#include "platform/datetime/date_time.h"

#include <compare>
#include <cstdint>

namespace model {

// A time of day, compared by hour and then minute.
struct TimeOfDay {
  int hour = 0;
  int minute = 0;

  [[nodiscard]] static TimeOfDay of(const datetime::DateTime& value) {
    const datetime::CivilFields f = value.fields();
    return {f.hour, f.minute};
  }
  [[nodiscard]] auto operator<=>(const TimeOfDay&) const = default;
  [[nodiscard]] bool operator==(const TimeOfDay&) const = default;
};

template <class T>
class TimePeriod {
 public:
  [[nodiscard]] const T& begin() const { return begin_; }
  [[nodiscard]] const T& end() const { return end_; }
  [[nodiscard]] bool checkIn(const T& value) const { return !(value < begin_) && !(end_ < value); }
  [[nodiscard]] bool isEmpty() const { return same(begin_, empty_) && same(end_, empty_); }
  [[nodiscard]] bool isNotEmpty() const { return !isEmpty(); }
  [[nodiscard]] bool operator==(const TimePeriod& other) const {
    return same(begin_, other.begin_) && same(end_, other.end_);
  }

 protected:
  // Both ends become `empty` when the end lies before the beginning.
  TimePeriod(T begin, T end, T empty)
      : begin_(end < begin ? empty : begin), end_(end < begin ? empty : end), empty_(empty) {}

 private:
  [[nodiscard]] static bool same(const T& a, const T& b) { return !(a < b) && !(b < a); }

  T begin_;
  T end_;
  T empty_;
};

// A period of date-times; the empty one has both ends at local 0000-01-01 00:00.
class DateTimePeriod : public TimePeriod<datetime::DateTime> {
 public:
  DateTimePeriod() : DateTimePeriod(emptyDateTime(), emptyDateTime()) {}
  DateTimePeriod(const datetime::DateTime& begin, const datetime::DateTime& end)
      : TimePeriod(begin, end, emptyDateTime()) {}

  [[nodiscard]] static datetime::DateTime emptyDateTime() {
    return datetime::DateTime::local(0, 1, 1);
  }
  // One day's period: the date's day from `from` to `to` (local wall times).
  [[nodiscard]] static DateTimePeriod time(const datetime::DateTime& date, int fromHour,
                                           int fromMinute, int toHour, int toMinute);

  // End minus beginning, in microseconds.
  [[nodiscard]] std::int64_t difference() const {
    return end().microsecondsSinceEpoch() - begin().microsecondsSinceEpoch();
  }
  // 0 for the empty period, else the whole days from beginning to end (by the wall clock,
  // so a clock change does not add or lose a day) plus one.
  [[nodiscard]] std::int64_t daysNumber() const;
  // -1 outside the period, else the calendar days from the beginning's day to the date's.
  [[nodiscard]] std::int64_t dayNumberByDate(const datetime::DateTime& date) const;
  // Local midnight of the beginning's day plus n calendar days.
  [[nodiscard]] datetime::DateTime dateByDayNumber(int n) const;
};

// A period of times of day; both ends at 00:00 is the empty period.
class TimeOfDayPeriod : public TimePeriod<TimeOfDay> {
 public:
  TimeOfDayPeriod() : TimePeriod(TimeOfDay{}, TimeOfDay{}, TimeOfDay{}) {}
  TimeOfDayPeriod(TimeOfDay begin, TimeOfDay end) : TimePeriod(begin, end, TimeOfDay{}) {}

  // From the times of day of two date-times.
  [[nodiscard]] static TimeOfDayPeriod date(const datetime::DateTime& first,
                                            const datetime::DateTime& second) {
    return {TimeOfDay::of(first), TimeOfDay::of(second)};
  }
  // The date's day (local) at the beginning or the end time.
  [[nodiscard]] datetime::DateTime beginDate(const datetime::DateTime& date) const;
  [[nodiscard]] datetime::DateTime endDate(const datetime::DateTime& date) const;
};

}  // namespace model
