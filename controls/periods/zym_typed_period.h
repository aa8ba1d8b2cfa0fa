#pragma once

#include "data_framework/records/zym_period.h"
#include "platform/datetime/date_time.h"

#include <QString>

#include <compare>
#include <stdexcept>

namespace zym {

// A time of day, hour 0..23 and minute 0..59; 00:00 doubles as the unset value.
struct ZymTimeOfDay {
  int hour = 0;
  int minute = 0;

  [[nodiscard]] auto operator<=>(const ZymTimeOfDay&) const = default;
  // "HH:mm".
  [[nodiscard]] QString toString() const;
};

namespace typed_period_detail {
[[nodiscard]] QString standardText(const datetime::DateTime& value);
[[nodiscard]] QString standardText(const ZymTimeOfDay& value);
// The argument error of a period whose begin is after its end.
[[noreturn]] void throwOutOfOrder(const QString& begin, const QString& end);
}  // namespace typed_period_detail

// An immutable range of two comparable values; the begin is never after the end.
template <typename T>
class ZymPeriodNew {
 public:
  ZymPeriodNew(T begin, T end) : begin_(std::move(begin)), end_(std::move(end)) {
    if (end_ < begin_) {
      typed_period_detail::throwOutOfOrder(typed_period_detail::standardText(begin_),
                                           typed_period_detail::standardText(end_));
    }
  }
  virtual ~ZymPeriodNew() = default;

  [[nodiscard]] const T& begin() const { return begin_; }
  [[nodiscard]] const T& end() const { return end_; }

  [[nodiscard]] bool operator==(const ZymPeriodNew& other) const {
    return std::is_eq(begin_ <=> other.begin_) && std::is_eq(end_ <=> other.end_);
  }
  [[nodiscard]] virtual QString toString() const {
    return typed_period_detail::standardText(begin_) + QStringLiteral(" - ") +
           typed_period_detail::standardText(end_);
  }

 private:
  T begin_;
  T end_;
};

using ZymDateTimePeriod = ZymPeriodNew<datetime::DateTime>;

enum class ZymPeriodGranularity { year, quarter, month, week, day, days, custom };

// A date-time range that works out its own kind from its two ends.
class ZymTypedPeriod : public ZymDateTimePeriod {
 public:
  // Throws std::invalid_argument when `begin` is after `end`.
  ZymTypedPeriod(const datetime::DateTime& begin, const datetime::DateTime& end);

  [[nodiscard]] static ZymTypedPeriod days(const datetime::DateTime& first,
                                           const datetime::DateTime& last);
  [[nodiscard]] static ZymTypedPeriod day(const datetime::DateTime& date);
  [[nodiscard]] static ZymTypedPeriod week(const datetime::DateTime& date);
  [[nodiscard]] static ZymTypedPeriod month(const datetime::DateTime& date);
  [[nodiscard]] static ZymTypedPeriod quarter(const datetime::DateTime& date);
  [[nodiscard]] static ZymTypedPeriod year(const datetime::DateTime& date);

  [[nodiscard]] static int getQuarter(const datetime::DateTime& date);
  [[nodiscard]] static ZymPeriodGranularity defineType(const datetime::DateTime& begin,
                                                       const datetime::DateTime& end);

  [[nodiscard]] ZymPeriodGranularity granularity() const { return granularity_; }
  // False only when both ends are the zero date-time (year 0, 1 January, 00:00 local).
  [[nodiscard]] bool isNotEmpty() const;

  [[nodiscard]] ZymTypedPeriod add() const;
  [[nodiscard]] ZymTypedPeriod sub() const;
  // The period of another kind around this one's middle day.
  [[nodiscard]] ZymTypedPeriod changeType(ZymPeriodGranularity granularity) const;
  [[nodiscard]] QString dateText(const QString& locale) const;
  [[nodiscard]] QString toString() const override { return dateText(QStringLiteral("en")); }

 private:
  [[nodiscard]] ZymTypedPeriod shifted(int sign) const;

  ZymPeriodGranularity granularity_;
};

// An immutable range of two times of day.
class ZymTimeOfDayPeriod : public ZymPeriodNew<ZymTimeOfDay> {
 public:
  ZymTimeOfDayPeriod(ZymTimeOfDay begin, ZymTimeOfDay end)
      : ZymPeriodNew<ZymTimeOfDay>(begin, end) {}
  // The times of day of two date-times.
  [[nodiscard]] static ZymTimeOfDayPeriod date(const datetime::DateTime& first,
                                               const datetime::DateTime& last);
  // False only when both ends are the unset time of day (00:00).
  [[nodiscard]] bool isNotEmpty() const;
};

// Conversions between the filter's mutable period and the typed one.
namespace ZymPeriodExtension {
// The period's own type is ignored: the granularity follows from the ends.
[[nodiscard]] ZymTypedPeriod toZymTypedPeriod(const ZymPeriod& period);
}  // namespace ZymPeriodExtension
namespace ZymTypedPeriodExtension {
[[nodiscard]] ZymPeriod toZymPeriod(const ZymTypedPeriod& period);
}  // namespace ZymTypedPeriodExtension

}  // namespace zym
