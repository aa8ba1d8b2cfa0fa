#include "data_framework/records/zym_period.h"

#include "data_framework/records/zym_date_format.h"

#include <algorithm>

namespace zym {

using datetime::DateTime;

namespace period_calendar {

namespace {

datetime::CivilFields localFields(const DateTime& date) { return date.toLocal().fields(); }

std::int64_t dayIndex(const datetime::CivilFields& f) {
  return datetime::daysFromCivil(f.year, f.month, f.day);
}

std::int64_t timeOfDayMicros(const datetime::CivilFields& f) {
  return ((static_cast<std::int64_t>(f.hour) * 60 + f.minute) * 60 + f.second) * 1000000LL +
         f.microsecond;
}

}  // namespace

DateTime startOfDay(const DateTime& date) {
  const auto f = localFields(date);
  return DateTime::local(f.year, f.month, f.day);
}

DateTime lastInstantOfDay(const DateTime& date) {
  const auto f = localFields(date);
  return DateTime::local(f.year, f.month, f.day, 23, 59, 59, 999999);
}

DateTime addCalendarDays(const DateTime& date, int days) {
  const auto f = localFields(date);
  return DateTime::local(f.year, f.month, f.day + days, f.hour, f.minute, f.second, f.microsecond);
}

DateTime addMonths(const DateTime& date, int months) {
  const auto f = localFields(date);
  const int total = f.year * 12 + (f.month - 1) + months;
  const int year = total >= 0 ? total / 12 : -((-total + 11) / 12);
  const int month = total - year * 12 + 1;
  const int day = std::min(f.day, datetime::daysInMonth(year, month));
  return DateTime::local(year, month, day, f.hour, f.minute, f.second, f.microsecond);
}

int weekday(const DateTime& date) {
  // 1970-01-01 was a Thursday.
  const std::int64_t days = dayIndex(localFields(date));
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

DateTime startOfSundayWeek(const DateTime& date) {
  return startOfDay(addCalendarDays(date, -weekday(date)));
}

DateTime startOfMonth(const DateTime& date) {
  const auto f = localFields(date);
  return DateTime::local(f.year, f.month, 1);
}

DateTime startOfQuarter(const DateTime& date) {
  const auto f = localFields(date);
  const int quarter = ZymPeriod::getQuarter(date);
  return DateTime::local(f.year, quarter * 3 - 2, 1);
}

DateTime startOfYear(const DateTime& date) { return DateTime::local(localFields(date).year, 1, 1); }

int wholeDaysBetween(const DateTime& begin, const DateTime& end) {
  const auto b = localFields(begin);
  const auto e = localFields(end);
  auto days = dayIndex(e) - dayIndex(b);
  if (days > 0 && timeOfDayMicros(e) < timeOfDayMicros(b)) {
    --days;
  } else if (days < 0 && timeOfDayMicros(e) > timeOfDayMicros(b)) {
    ++days;
  }
  return static_cast<int>(days);
}

}  // namespace period_calendar

namespace pc = period_calendar;

namespace {

// The last instant of the day before `nextStart`.
DateTime lastInstantBefore(const DateTime& nextStart) {
  return pc::lastInstantOfDay(pc::addCalendarDays(nextStart, -1));
}

}  // namespace

ZymPeriod::ZymPeriod() { setToMonth(DateTime::now()); }

void ZymPeriod::setToDay(const DateTime& date) {
  beginDate = pc::startOfDay(date);
  endDate = pc::lastInstantOfDay(date);
}

void ZymPeriod::setToWeek(const DateTime& date) {
  beginDate = pc::startOfSundayWeek(date);
  endDate = pc::lastInstantOfDay(pc::addCalendarDays(beginDate, 6));
}

void ZymPeriod::setToMonth(const DateTime& date) {
  beginDate = pc::startOfMonth(date);
  endDate = lastInstantBefore(pc::addMonths(beginDate, 1));
}

void ZymPeriod::setToQuarter(const DateTime& date) {
  beginDate = pc::startOfQuarter(date);
  endDate = lastInstantBefore(pc::addMonths(beginDate, 3));
}

void ZymPeriod::setToYear(const DateTime& date) {
  beginDate = pc::startOfYear(date);
  endDate = lastInstantBefore(pc::addMonths(beginDate, 12));
}

void ZymPeriod::setToPeriod(const ZymPeriod& other) {
  // Read both before writing: `other` may be this period.
  const DateTime begin = pc::startOfDay(other.beginDate);
  const DateTime end = pc::lastInstantOfDay(other.endDate);
  beginDate = begin;
  endDate = end;
}

void ZymPeriod::setToPeriodWithTime(const ZymPeriod& other) {
  beginDate = other.beginDate;
  endDate = other.endDate;
}

void ZymPeriod::plus(ZymPeriodType stepType) { step(stepType, 1); }

void ZymPeriod::minus(ZymPeriodType stepType) { step(stepType, -1); }

void ZymPeriod::step(ZymPeriodType stepType, int sign) {
  switch (stepType) {
    case ZymPeriodType::year:
      setToYear(pc::addMonths(beginDate, 12 * sign));
      break;
    case ZymPeriodType::quarter:
      setToQuarter(pc::addMonths(beginDate, 3 * sign));
      break;
    case ZymPeriodType::month:
      setToMonth(pc::addMonths(beginDate, sign));
      break;
    case ZymPeriodType::week:
      setToWeek(pc::addCalendarDays(beginDate, 7 * sign));
      break;
    case ZymPeriodType::day:
      setToDay(pc::addCalendarDays(beginDate, sign));
      break;
    case ZymPeriodType::period:
    case ZymPeriodType::periodWidthTime:
      beginDate = pc::addCalendarDays(beginDate, sign);
      endDate = pc::addCalendarDays(endDate, sign);
      break;
    case ZymPeriodType::custom:
      break;
  }
}

int ZymPeriod::getQuarter(const DateTime& date) { return (date.toLocal().month() + 2) / 3; }

ZymPeriodType ZymPeriod::_detectPeriodType() const {
  const auto matches = [this](void (ZymPeriod::*set)(const DateTime&)) {
    ZymPeriod unit = *this;
    (unit.*set)(beginDate);
    return unit.beginDate.isAtSameMomentAs(beginDate) && unit.endDate.isAtSameMomentAs(endDate);
  };
  if (matches(&ZymPeriod::setToYear)) return ZymPeriodType::year;
  if (matches(&ZymPeriod::setToQuarter)) return ZymPeriodType::quarter;
  if (matches(&ZymPeriod::setToMonth)) return ZymPeriodType::month;
  if (matches(&ZymPeriod::setToWeek)) return ZymPeriodType::week;
  if (matches(&ZymPeriod::setToDay)) return ZymPeriodType::day;
  if (!pc::startOfDay(beginDate).isAtSameMomentAs(beginDate)) {
    return ZymPeriodType::periodWidthTime;
  }
  if (pc::startOfDay(endDate).isAtSameMomentAs(endDate)) return ZymPeriodType::period;
  return ZymPeriodType::periodWidthTime;
}

QString ZymPeriod::getDateText(bool withTime, const QString& locale) const {
  // Qt patterns; the Cyrillic words are quoted so that no letter is read as a field.
  const auto one = [&](const QString& pattern) {
    return ZymDateFormat::dateFormat(beginDate, locale, pattern);
  };
  const auto two = [&](const QString& first, const QString& second) {
    return ZymDateFormat::dateFormat(beginDate, locale, first) +
           ZymDateFormat::dateFormat(endDate, locale, second);
  };
  const QString year = QStringLiteral(" '\u0433.'");
  switch (type) {
    case ZymPeriodType::year:
      return one(QStringLiteral("yyyy") + year);
    case ZymPeriodType::quarter:
      return one(QString::number(getQuarter(beginDate)) +
                 QStringLiteral(" '\u043a\u0432\u0430\u0440\u0442\u0430\u043b' yyyy") + year);
    case ZymPeriodType::month:
      return one(QStringLiteral("MMM yyyy") + year);
    case ZymPeriodType::day:
      return one(QStringLiteral("d MMM yyyy") + year);
    case ZymPeriodType::periodWidthTime:
      if (withTime) {
        return two(QStringLiteral("dd.MM.yy (HH:mm) - "), QStringLiteral("dd.MM.yy (HH:mm)"));
      }
      [[fallthrough]];
    case ZymPeriodType::week:
    case ZymPeriodType::period:
      return two(QStringLiteral("dd.MM.yy - "), QStringLiteral("dd.MM.yy"));
    case ZymPeriodType::custom:
      return two(QStringLiteral("MMM yyyy") + year + QStringLiteral(" - "),
                 QStringLiteral("MMM yyyy") + year);
  }
  return {};
}

DateTime ZymPeriod::beginOfDay(const DateTime& date) { return pc::startOfDay(date); }

DateTime ZymPeriod::endOfDay(const DateTime& date) {
  const auto f = date.toLocal().fields();
  return DateTime::local(f.year, f.month, f.day, 23, 59, 59);
}

DateTime ZymPeriod::endOfWeek(const DateTime& date) {
  // Monday = 0 ... Sunday = 6.
  const int fromMonday = (pc::weekday(date) + 6) % 7;
  return endOfDay(pc::addCalendarDays(date, 6 - fromMonday));
}

}  // namespace zym
