#include "controls/periods/zym_typed_period.h"

#include "controls/periods/zym_icu_date_format.h"

namespace zym {

using datetime::DateTime;
namespace pc = period_calendar;

QString ZymTimeOfDay::toString() const {
  return QStringLiteral("%1:%2").arg(hour, 2, 10, QChar('0')).arg(minute, 2, 10, QChar('0'));
}

namespace typed_period_detail {

QString standardText(const DateTime& value) { return value.toIsoString(); }

QString standardText(const ZymTimeOfDay& value) { return value.toString(); }

void throwOutOfOrder(const QString& begin, const QString& end) {
  const QString message =
      QStringLiteral(
          "\u041d\u0430\u0447\u0430\u043b\u043e \u043f\u0435\u0440\u0438\u043e\u0434\u0430 "
          "(%1) \u043d\u0435 \u043c\u043e\u0436\u0435\u0442 \u0431\u044b\u0442\u044c "
          "\u043f\u043e\u0437\u0436\u0435 \u043a\u043e\u043d\u0446\u0430 (%2)")
          .arg(begin, end);
  throw std::invalid_argument(message.toStdString());
}

}  // namespace typed_period_detail

namespace {

ZymTypedPeriod unitOf(void (ZymPeriod::*set)(const DateTime&), const DateTime& date) {
  ZymPeriod period;
  (period.*set)(date);
  return {period.beginDate, period.endDate};
}

}  // namespace

ZymTypedPeriod::ZymTypedPeriod(const DateTime& begin, const DateTime& end)
    : ZymDateTimePeriod(begin, end), granularity_(defineType(begin, end)) {}

ZymTypedPeriod ZymTypedPeriod::days(const DateTime& first, const DateTime& last) {
  return {pc::startOfDay(first), pc::lastInstantOfDay(last)};
}

ZymTypedPeriod ZymTypedPeriod::day(const DateTime& date) {
  return unitOf(&ZymPeriod::setToDay, date);
}
ZymTypedPeriod ZymTypedPeriod::week(const DateTime& date) {
  return unitOf(&ZymPeriod::setToWeek, date);
}
ZymTypedPeriod ZymTypedPeriod::month(const DateTime& date) {
  return unitOf(&ZymPeriod::setToMonth, date);
}
ZymTypedPeriod ZymTypedPeriod::quarter(const DateTime& date) {
  return unitOf(&ZymPeriod::setToQuarter, date);
}
ZymTypedPeriod ZymTypedPeriod::year(const DateTime& date) {
  return unitOf(&ZymPeriod::setToYear, date);
}

int ZymTypedPeriod::getQuarter(const DateTime& date) { return ZymPeriod::getQuarter(date); }

ZymPeriodGranularity ZymTypedPeriod::defineType(const DateTime& begin, const DateTime& end) {
  ZymPeriod probe;
  probe.beginDate = begin;
  probe.endDate = end;
  switch (probe._detectPeriodType()) {
    case ZymPeriodType::year:
      return ZymPeriodGranularity::year;
    case ZymPeriodType::quarter:
      return ZymPeriodGranularity::quarter;
    case ZymPeriodType::month:
      return ZymPeriodGranularity::month;
    case ZymPeriodType::week:
      return ZymPeriodGranularity::week;
    case ZymPeriodType::day:
      return ZymPeriodGranularity::day;
    default:
      break;
  }
  if (!pc::startOfDay(begin).isAtSameMomentAs(begin)) return ZymPeriodGranularity::custom;
  if (pc::lastInstantOfDay(end).isAtSameMomentAs(end)) return ZymPeriodGranularity::days;
  return ZymPeriodGranularity::custom;
}

bool ZymTypedPeriod::isNotEmpty() const {
  const DateTime zero = DateTime::local(0, 1, 1);
  return !(begin().isAtSameMomentAs(zero) && end().isAtSameMomentAs(zero));
}

ZymTypedPeriod ZymTypedPeriod::add() const { return shifted(1); }

ZymTypedPeriod ZymTypedPeriod::sub() const { return shifted(-1); }

ZymTypedPeriod ZymTypedPeriod::shifted(int sign) const {
  switch (granularity_) {
    case ZymPeriodGranularity::year:
      return year(pc::addMonths(begin(), 12 * sign));
    case ZymPeriodGranularity::quarter:
      return quarter(pc::addMonths(begin(), 3 * sign));
    case ZymPeriodGranularity::month:
      return month(pc::addMonths(begin(), sign));
    case ZymPeriodGranularity::week:
      return week(pc::addCalendarDays(begin(), 7 * sign));
    case ZymPeriodGranularity::day:
      return day(pc::addCalendarDays(begin(), sign));
    case ZymPeriodGranularity::days:
    case ZymPeriodGranularity::custom: {
      const int n = pc::wholeDaysBetween(begin(), end()) * sign;
      const DateTime first = pc::addCalendarDays(begin(), n);
      const DateTime last = pc::addCalendarDays(end(), n);
      if (granularity_ == ZymPeriodGranularity::custom && sign < 0) return {first, last};
      return days(first, last);
    }
  }
  return *this;
}

ZymTypedPeriod ZymTypedPeriod::changeType(ZymPeriodGranularity target) const {
  const DateTime middle = pc::addCalendarDays(begin(), pc::wholeDaysBetween(begin(), end()) / 2);
  switch (target) {
    case ZymPeriodGranularity::year:
      return year(middle);
    case ZymPeriodGranularity::quarter:
      return quarter(middle);
    case ZymPeriodGranularity::month:
      return month(middle);
    case ZymPeriodGranularity::week:
      return week(middle);
    case ZymPeriodGranularity::day:
      return day(middle);
    case ZymPeriodGranularity::days:
      return days(begin(), end());
    case ZymPeriodGranularity::custom:
      return {begin(), end()};
  }
  return *this;
}

QString ZymTypedPeriod::dateText(const QString& locale) const {
  const auto f = [&locale](const DateTime& date, const char* skeleton) {
    return formatDateSkeleton(date, QString::fromLatin1(skeleton), locale);
  };
  const QString dash = QStringLiteral(" - ");
  switch (granularity_) {
    case ZymPeriodGranularity::year:
      return f(begin(), "y");
    case ZymPeriodGranularity::quarter:
      return f(begin(), "yQQQ");
    case ZymPeriodGranularity::month:
      return f(begin(), "yMMM");
    case ZymPeriodGranularity::day:
      return f(begin(), "yMd") + QStringLiteral(", ") + f(begin(), "E");
    case ZymPeriodGranularity::week:
    case ZymPeriodGranularity::days:
      return f(begin(), "yMd") + dash + f(end(), "yMd");
    case ZymPeriodGranularity::custom:
      return f(begin(), "yMd") + QChar(' ') + f(begin(), "jm") + dash + f(end(), "yMd") +
             QChar(' ') + f(end(), "jm");
  }
  return {};
}

ZymTimeOfDayPeriod ZymTimeOfDayPeriod::date(const DateTime& first, const DateTime& last) {
  const auto a = first.toLocal().fields();
  const auto b = last.toLocal().fields();
  return {ZymTimeOfDay{a.hour, a.minute}, ZymTimeOfDay{b.hour, b.minute}};
}

bool ZymTimeOfDayPeriod::isNotEmpty() const {
  return !(begin() == ZymTimeOfDay{} && end() == ZymTimeOfDay{});
}

namespace ZymPeriodExtension {
ZymTypedPeriod toZymTypedPeriod(const ZymPeriod& period) {
  return {period.beginDate, period.endDate};
}
}  // namespace ZymPeriodExtension

namespace ZymTypedPeriodExtension {
ZymPeriod toZymPeriod(const ZymTypedPeriod& period) {
  ZymPeriod out;
  out.beginDate = period.begin();
  out.endDate = period.end();
  switch (period.granularity()) {
    case ZymPeriodGranularity::year:
      out.type = ZymPeriodType::year;
      break;
    case ZymPeriodGranularity::quarter:
      out.type = ZymPeriodType::quarter;
      break;
    case ZymPeriodGranularity::month:
      out.type = ZymPeriodType::month;
      break;
    case ZymPeriodGranularity::week:
      out.type = ZymPeriodType::week;
      break;
    case ZymPeriodGranularity::day:
      out.type = ZymPeriodType::day;
      break;
    case ZymPeriodGranularity::days:
      out.type = ZymPeriodType::period;
      break;
    case ZymPeriodGranularity::custom:
      out.type = ZymPeriodType::periodWidthTime;
      break;
  }
  return out;
}
}  // namespace ZymTypedPeriodExtension

}  // namespace zym
