#include "model/calendar_date.h"

#include "model/enums/enum_localization.h"

#include <QLocale>

#include <algorithm>

namespace model {

namespace {

// The wall fields of a value counted as microseconds from the epoch, as if they were UTC:
// differences of these ignore clock changes of the local zone.
std::int64_t wallMicros(const datetime::DateTime& value) {
  const datetime::CivilFields f = value.fields();
  return datetime::DateTime::utc(f.year, f.month, f.day, f.hour, f.minute, f.second, f.microsecond)
      .microsecondsSinceEpoch();
}

QString codeOf(enum_localization::EnumLanguage language) {
  switch (language) {
    case enum_localization::EnumLanguage::malay:
      return QStringLiteral("ms");
    case enum_localization::EnumLanguage::russian:
      return QStringLiteral("ru");
    case enum_localization::EnumLanguage::thai:
      return QStringLiteral("th");
    case enum_localization::EnumLanguage::english:
      break;
  }
  return QStringLiteral("en");
}

}  // namespace

datetime::DateTime calendarDate(const datetime::DateTime& value, int days, bool utc) {
  const datetime::CivilFields f = value.fields();
  return utc ? datetime::DateTime::utc(f.year, f.month, f.day + days)
             : datetime::DateTime::local(f.year, f.month, f.day + days);
}

datetime::DateTime calendarDayEnd(const datetime::DateTime& date) {
  return calendarDate(date, 1).addMicroseconds(-1);
}

std::optional<datetime::DateTime> parseCalendarDate(const zym::ZymValue& value) {
  std::optional<datetime::DateTime> parsed;
  if (const datetime::DateTime* date = value.dateTimeIf()) {
    parsed = *date;
  } else {
    parsed = datetime::DateTime::tryParseIso(value.toText().trimmed());
  }
  if (!parsed) return std::nullopt;
  const int year = parsed->year();
  if (year < 1900 || year > 8999) return std::nullopt;
  return calendarDate(*parsed);
}

std::optional<int> calendarAge(const datetime::DateTime& birthDate,
                               const datetime::DateTime& date) {
  const datetime::DateTime birth = calendarDate(birthDate);
  const datetime::DateTime on = calendarDate(date);
  if (birth.year() < 1900 || birth.isAfter(on)) return std::nullopt;
  const datetime::CivilFields b = birth.fields();
  const datetime::CivilFields d = on.fields();
  int age = d.year - b.year;
  // Born on 29 February: in other years the birthday is reached on 1 March.
  if (d.month < b.month || (d.month == b.month && d.day < b.day)) --age;
  return age;
}

std::int64_t calendarDaysUntil(const datetime::DateTime& date, const datetime::DateTime& now) {
  const std::int64_t micros = calendarDate(date, 0, true).microsecondsSinceEpoch() -
                              calendarDate(now.toLocal(), 0, true).microsecondsSinceEpoch();
  return micros / kMicrosecondsPerDay;
}

bool calendarDateIsPast(const datetime::DateTime& date, const datetime::DateTime& now) {
  return calendarDate(date.toLocal()).isBefore(calendarDate(now.toLocal()));
}

int weekdayOf(const datetime::DateTime& value) {
  const datetime::CivilFields f = value.fields();
  const std::int64_t days = datetime::daysFromCivil(f.year, f.month, f.day);
  // 1970-01-01 was a Thursday.
  const std::int64_t fromMonday = ((days + 3) % 7 + 7) % 7;
  return static_cast<int>(fromMonday) + 1;
}

std::int64_t calendarDaysBetween(const datetime::DateTime& a, const datetime::DateTime& b) {
  const datetime::CivilFields fa = a.fields();
  const datetime::CivilFields fb = b.fields();
  return datetime::daysFromCivil(fb.year, fb.month, fb.day) -
         datetime::daysFromCivil(fa.year, fa.month, fa.day);
}

datetime::DateTime addWallMinutes(const datetime::DateTime& value, std::int64_t minutes) {
  const std::int64_t wall = wallMicros(value) + minutes * 60'000'000LL;
  const datetime::CivilFields f =
      datetime::DateTime::fromMicrosecondsSinceEpoch(wall, true).fields();
  return value.isUtc() ? datetime::DateTime::utc(f.year, f.month, f.day, f.hour, f.minute, f.second,
                                                 f.microsecond)
                       : datetime::DateTime::local(f.year, f.month, f.day, f.hour, f.minute,
                                                   f.second, f.microsecond);
}

std::optional<datetime::DateTime> nextGameDayStart(int hour, int minute,
                                                   const datetime::DateTime& now,
                                                   int zoneOffsetMinutes,
                                                   const std::vector<int>& weekdays) {
  std::vector<int> gameDays;
  std::copy_if(weekdays.begin(), weekdays.end(), std::back_inserter(gameDays),
               [](int day) { return day >= 1 && day <= 7; });
  if (gameDays.empty() || hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  const std::int64_t offsetSeconds = static_cast<std::int64_t>(zoneOffsetMinutes) * 60;
  // The wall clock of the tournament's zone, held as a UTC value.
  const datetime::CivilFields t = now.toUtc().addSeconds(offsetSeconds).fields();
  for (int i = 1; i <= 7; ++i) {
    const datetime::DateTime candidate =
        datetime::DateTime::utc(t.year, t.month, t.day + i, hour, minute);
    if (std::find(gameDays.begin(), gameDays.end(), weekdayOf(candidate)) != gameDays.end()) {
      return candidate.addSeconds(-offsetSeconds);
    }
  }
  return std::nullopt;
}

int firstDayOfWeek(const std::optional<QString>& languageCode) {
  const QString code = languageCode.value_or(codeOf(enum_localization::enumTran()));
  return static_cast<int>(QLocale(code).firstDayOfWeek()) - 1;
}

}  // namespace model
