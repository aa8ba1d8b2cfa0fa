#include "controls/zym_user_date.h"

#include "data_framework/records/zym_date_helper.h"

#include <QRegularExpression>

namespace zym {

using datetime::DateTime;

const ZymUserDate ZymUserDate::instance;

namespace {

QString pad(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QChar('0')); }

}  // namespace

QString ZymUserDate::formatDate(const DateTime& date) const {
  if (ZymDateHelper::isEmptyDate(date)) return {};
  const auto f = date.toLocal().fields();
  return pad(f.day, 2) + QChar('.') + pad(f.month, 2) + QChar('.') + pad(f.year, 4);
}

QString ZymUserDate::formatShortDate(const DateTime& date) const {
  if (ZymDateHelper::isEmptyDate(date)) return {};
  const auto f = date.toLocal().fields();
  const int year = ((f.year % 100) + 100) % 100;
  return pad(f.day, 2) + QChar('.') + pad(f.month, 2) + QChar('.') + pad(year, 2);
}

QString ZymUserDate::formatTime(const DateTime& date) const {
  const auto f = date.toLocal().fields();
  return pad(f.hour, 2) + QChar(':') + pad(f.minute, 2);
}

QString ZymUserDate::dateHint() const { return formatDate(DateTime::local(2026, 11, 3)); }

std::optional<DateTime> ZymUserDate::tryParseDate(const QString& text) const {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  // Every digit run of a field belongs to it; the points are the only separators.
  static const QRegularExpression pattern(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)$"));
  const auto match = pattern.match(trimmed);
  if (!match.hasMatch()) return std::nullopt;
  // Runs too long for an int are no dates anyway.
  if (match.capturedLength(1) > 4 || match.capturedLength(2) > 4 || match.capturedLength(3) > 6) {
    return std::nullopt;
  }
  const int day = match.captured(1).toInt();
  const int month = match.captured(2).toInt();
  const int year = match.captured(3).toInt();
  if (month < 1 || month > 12 || day < 1 || day > datetime::daysInMonth(year, month)) {
    return std::nullopt;
  }
  if (year < kMinYear || year > kMaxYear) return std::nullopt;
  if (!_hasFourDigitYear(trimmed, year)) return std::nullopt;
  return DateTime::local(year, month, day);
}

bool ZymUserDate::_hasFourDigitYear(const QString& text, int year) {
  static const QRegularExpression digits(QStringLiteral("\\d+"));
  auto it = digits.globalMatch(text);
  while (it.hasNext()) {
    const auto run = it.next();
    if (run.capturedLength() == 4 && run.captured().toInt() == year) return true;
  }
  return false;
}

std::optional<DateTime> ZymUserDate::tryParseTime(const QString& text) const {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
  const auto match = pattern.match(trimmed);
  if (!match.hasMatch()) return std::nullopt;
  return _fromPlain(match.captured(1).toInt(), match.captured(2).toInt());
}

std::optional<DateTime> ZymUserDate::tryParseLooseTime(const QString& text) const {
  const QString trimmed = text.trimmed();
  static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})[:.-]?(\\d{0,2})$"));
  const auto match = pattern.match(trimmed);
  if (!match.hasMatch()) return std::nullopt;
  const QString minute = match.captured(2);
  return _fromPlain(match.captured(1).toInt(), minute.isEmpty() ? 0 : minute.toInt());
}

std::optional<DateTime> ZymUserDate::_fromPlain(int hour, int minute) {
  if (hour > 23 || minute > 59) return std::nullopt;
  return DateTime::local(1970, 1, 1, hour, minute);
}

}  // namespace zym
