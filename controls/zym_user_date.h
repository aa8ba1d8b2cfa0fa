#pragma once

#include "platform/datetime/date_time.h"

#include <QString>

#include <optional>

namespace zym {

// The fixed text forms of typed dates and times of day, whatever the interface language:
// "dd.MM.yyyy", "dd.MM.yy" and "HH:mm". Parsing never throws: no value for invalid text.
class ZymUserDate final {
 public:
  static const ZymUserDate instance;

  static constexpr int kMinYear = 1800;
  static constexpr int kMaxYear = 2200;

  // Empty text for an unset date (ZymDateHelper::isEmptyDate).
  [[nodiscard]] QString formatDate(const datetime::DateTime& date) const;
  [[nodiscard]] QString formatShortDate(const datetime::DateTime& date) const;
  [[nodiscard]] QString formatTime(const datetime::DateTime& date) const;
  // 03.11.2026: an example of the expected form.
  [[nodiscard]] QString dateHint() const;

  // Day and month as digit runs, points only, a four-digit year 1800..2200 and a real
  // calendar date; white space around the text is allowed. Local midnight.
  [[nodiscard]] std::optional<datetime::DateTime> tryParseDate(const QString& text) const;
  // "h:mm" or "hh:mm", on 1 January 1970 local.
  [[nodiscard]] std::optional<datetime::DateTime> tryParseTime(const QString& text) const;
  // The time fields' looser forms, tried after tryParseTime: "9", "9:", "9:5", "9.30",
  // "9-30", "0930", "123" (12:03).
  [[nodiscard]] std::optional<datetime::DateTime> tryParseLooseTime(const QString& text) const;

 private:
  [[nodiscard]] static bool _hasFourDigitYear(const QString& text, int year);
  [[nodiscard]] static std::optional<datetime::DateTime> _fromPlain(int hour, int minute);
};

}  // namespace zym
