#pragma once

// Calendar dates: a day without a time of day, held as a date-time at midnight (local by
// default). All day arithmetic here steps in calendar days, never in 24-hour units, so that
// a daylight-saving change never moves a value to another day.

#include "data_framework/records/zym_value.h"
#include "platform/datetime/date_time.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace model {

inline constexpr std::int64_t kMicrosecondsPerDay = 86'400'000'000LL;

// Midnight of the value's year, month and day (as the value holds them: a UTC value gives
// its UTC date) plus `days` calendar days; local midnight, or UTC midnight with `utc`.
[[nodiscard]] datetime::DateTime calendarDate(const datetime::DateTime& value, int days = 0,
                                              bool utc = false);
// The last instant (one microsecond before the next local midnight) of the date's day.
[[nodiscard]] datetime::DateTime calendarDayEnd(const datetime::DateTime& date);
// A date-time, or a text read as ISO-8601; none for an unreadable text or a year outside
// 1900..8999.
[[nodiscard]] std::optional<datetime::DateTime> parseCalendarDate(const zym::ZymValue& value);
// Whole years from the birth date to the date; none for a birth year before 1900 or a birth
// date after the date.
[[nodiscard]] std::optional<int> calendarAge(const datetime::DateTime& birthDate,
                                             const datetime::DateTime& date);
// Calendar days from today to the date (tomorrow 1, yesterday -1).
[[nodiscard]] std::int64_t calendarDaysUntil(
    const datetime::DateTime& date, const datetime::DateTime& now = datetime::DateTime::now());
// The date's day is before today's; today is not past.
[[nodiscard]] bool calendarDateIsPast(const datetime::DateTime& date,
                                      const datetime::DateTime& now = datetime::DateTime::now());

// The UTC instant at which the next game day starts: the first of the following seven days
// (today never counts) whose weekday (1 = Monday .. 7 = Sunday) is listed, at hour:minute
// of the tournament's zone. None without a valid weekday or with an hour or minute out of
// range.
[[nodiscard]] std::optional<datetime::DateTime> nextGameDayStart(int hour, int minute,
                                                                 const datetime::DateTime& now,
                                                                 int zoneOffsetMinutes,
                                                                 const std::vector<int>& weekdays);

// Weekday of a value in its own zone: 1 = Monday .. 7 = Sunday.
[[nodiscard]] int weekdayOf(const datetime::DateTime& value);
// Calendar days from a's day to b's day, each in its own zone's wall fields.
[[nodiscard]] std::int64_t calendarDaysBetween(const datetime::DateTime& a,
                                               const datetime::DateTime& b);
// The value plus a wall-clock duration: the same wall fields moved forward, read in the
// value's zone again (23:59 after local midnight is 23:59 of that day, also on a day with a
// clock change).
[[nodiscard]] datetime::DateTime addWallMinutes(const datetime::DateTime& value,
                                                std::int64_t minutes);

// The first day of the week (0 = Monday .. 6 = Sunday) in the given language's locale data;
// without a language, in the language of the application's current texts.
[[nodiscard]] int firstDayOfWeek(const std::optional<QString>& languageCode = std::nullopt);

}  // namespace model
