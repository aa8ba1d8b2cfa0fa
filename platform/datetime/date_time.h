#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace datetime {

// A text that is not an ISO-8601 date-time, or a date outside the calendar.
class DateTimeFormatError final : public std::invalid_argument {
 public:
  explicit DateTimeFormatError(const QString& message)
      : std::invalid_argument(message.toStdString()) {}
};

// The wall fields of a date-time in its own zone.
struct CivilFields {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;
};

// An instant with microsecond precision plus a flag telling whether it is shown in UTC or
// in the machine's local zone. Records carry microseconds and dates as early as year 0,
// so this does its own calendar arithmetic (proleptic Gregorian) and asks the C library
// only for the local zone's offset at an instant.
//
// Equality (==) is the same instant in the same zone flag; ordering (<=>) compares the
// instants only, whatever the zones.
class DateTime final {
 public:
  // The epoch, in UTC.
  DateTime() = default;

  [[nodiscard]] static DateTime fromMicrosecondsSinceEpoch(std::int64_t microseconds,
                                                           bool isUtc = false);
  [[nodiscard]] static DateTime fromMillisecondsSinceEpoch(std::int64_t milliseconds,
                                                           bool isUtc = false);
  // Wall fields read as UTC. Out-of-range fields roll over (month 13 is January of the
  // next year), as calendar arithmetic expects.
  [[nodiscard]] static DateTime utc(int year, int month = 1, int day = 1, int hour = 0,
                                    int minute = 0, int second = 0, int microsecond = 0);
  // Wall fields read in the local zone; a wall time that a clock change skips is read
  // with the offset in force before the change.
  [[nodiscard]] static DateTime local(int year, int month = 1, int day = 1, int hour = 0,
                                      int minute = 0, int second = 0, int microsecond = 0);
  [[nodiscard]] static DateTime now();
  [[nodiscard]] static DateTime nowUtc();

  // Strict ISO-8601: "YYYY-MM-DD" optionally followed by "T" (or "t" or a blank) and
  // "HH:mm", "HH:mm:ss" or "HH:mm:ss.f" with 1 to 7 fractional digits, optionally
  // followed by "Z", "z", "+HH:MM", "+HHMM" or "+HH" (also after a date alone). Years are
  // four digits, or a sign and six digits. A text with a zone gives a UTC value, one
  // without gives a local value of those wall fields. A 7th fractional digit rounds the
  // microseconds half away from zero.
  [[nodiscard]] static DateTime parseIso(QStringView text);
  [[nodiscard]] static std::optional<DateTime> tryParseIso(QStringView text) noexcept;

  [[nodiscard]] static DateTime fromQDateTime(const QDateTime& value);
  // Midnight of the day, in the local zone or in UTC.
  [[nodiscard]] static DateTime fromQDate(QDate date, bool isUtc = false);

  [[nodiscard]] std::int64_t microsecondsSinceEpoch() const { return micros_; }
  [[nodiscard]] std::int64_t millisecondsSinceEpoch() const;
  [[nodiscard]] bool isUtc() const { return utc_; }

  [[nodiscard]] DateTime toUtc() const { return DateTime(micros_, true); }
  [[nodiscard]] DateTime toLocal() const { return DateTime(micros_, false); }

  // Wall fields in this value's own zone.
  [[nodiscard]] CivilFields fields() const;
  [[nodiscard]] int year() const { return fields().year; }
  [[nodiscard]] int month() const { return fields().month; }
  [[nodiscard]] int day() const { return fields().day; }
  [[nodiscard]] int hour() const { return fields().hour; }
  [[nodiscard]] int minute() const { return fields().minute; }
  [[nodiscard]] int second() const { return fields().second; }
  [[nodiscard]] int microsecond() const { return fields().microsecond; }
  // The offset of this value's zone from UTC at this instant, in seconds.
  [[nodiscard]] int offsetFromUtcSeconds() const;

  [[nodiscard]] DateTime addMicroseconds(std::int64_t microseconds) const;
  [[nodiscard]] DateTime addSeconds(std::int64_t seconds) const;
  [[nodiscard]] DateTime addDays(std::int64_t days) const;

  [[nodiscard]] bool isBefore(const DateTime& other) const { return micros_ < other.micros_; }
  [[nodiscard]] bool isAfter(const DateTime& other) const { return micros_ > other.micros_; }
  [[nodiscard]] bool isAtSameMomentAs(const DateTime& other) const {
    return micros_ == other.micros_;
  }

  // "2024-03-07T10:15:30.123Z" for UTC values, no designator for local ones; the three
  // microsecond digits follow the milliseconds only when they are not zero. Years below
  // 0 or above 9999 use a sign and six digits.
  [[nodiscard]] QString toIsoString() const;
  [[nodiscard]] std::string toIsoStdString() const;

  // Qt keeps milliseconds only: the microseconds below a millisecond are dropped.
  [[nodiscard]] QDateTime toQDateTime() const;
  [[nodiscard]] QDate toQDate() const;

  [[nodiscard]] bool operator==(const DateTime& other) const {
    return micros_ == other.micros_ && utc_ == other.utc_;
  }
  [[nodiscard]] std::strong_ordering operator<=>(const DateTime& other) const {
    return micros_ <=> other.micros_;
  }

 private:
  DateTime(std::int64_t micros, bool isUtc) : micros_(micros), utc_(isUtc) {}

  std::int64_t micros_ = 0;
  bool utc_ = true;
};

// Calendar helpers shared with the parser and tests.
[[nodiscard]] std::int64_t daysFromCivil(std::int64_t year, int month, int day);
[[nodiscard]] bool isLeapYear(std::int64_t year);
[[nodiscard]] int daysInMonth(std::int64_t year, int month);

}  // namespace datetime
