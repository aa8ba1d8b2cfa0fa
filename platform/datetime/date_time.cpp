#include "platform/datetime/date_time.h"

#include <chrono>
#include <ctime>

namespace datetime {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

struct Civil {
  std::int64_t year;
  int month;
  int day;
};

// Days since 1970-01-01 to a proleptic Gregorian date (valid for any year).
Civil civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

std::int64_t wallToMicros(std::int64_t year, std::int64_t month, std::int64_t day,
                          std::int64_t hour, std::int64_t minute, std::int64_t second,
                          std::int64_t microsecond) {
  // Months roll over into years first; everything below a month is plain arithmetic.
  const std::int64_t monthIndex = month - 1;
  year += floorDiv(monthIndex, 12);
  const int normalisedMonth = static_cast<int>(floorMod(monthIndex, 12)) + 1;
  const std::int64_t days = daysFromCivil(year, normalisedMonth, 1) + (day - 1);
  return days * kMicrosPerDay + ((hour * 60 + minute) * 60 + second) * kMicrosPerSecond +
         microsecond;
}

// The local zone's offset from UTC at an instant, in seconds.
int localOffsetAt(std::int64_t micros) {
  const std::time_t seconds = static_cast<std::time_t>(floorDiv(micros, kMicrosPerSecond));
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

std::int64_t localWallToInstant(std::int64_t wallMicros) {
  const int firstGuess = localOffsetAt(wallMicros);
  const int offset = localOffsetAt(wallMicros - firstGuess * kMicrosPerSecond);
  const std::int64_t candidate = wallMicros - offset * kMicrosPerSecond;
  const int check = localOffsetAt(candidate);
  if (check == offset) return candidate;
  // The wall time falls into a gap: keep the offset that was in force before the change.
  return wallMicros - std::min(offset, check) * kMicrosPerSecond;
}

class IsoReader final {
 public:
  explicit IsoReader(QStringView text) : text_(text) {}

  DateTime read() {
    const std::int64_t year = readYear();
    expect(u'-');
    const int month = readDigits(2);
    expect(u'-');
    const int day = readDigits(2);
    if (month < 1 || month > 12) fail("month out of range");
    if (day < 1 || day > daysInMonth(year, month)) fail("day out of range");

    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t micro = 0;
    if (pos_ < text_.size() && (peek() == u'T' || peek() == u't' || peek() == u' ')) {
      ++pos_;
      hour = readDigits(2);
      expect(u':');
      minute = readDigits(2);
      if (pos_ < text_.size() && peek() == u':') {
        ++pos_;
        second = readDigits(2);
        if (pos_ < text_.size() && (peek() == u'.' || peek() == u',')) {
          ++pos_;
          micro = readFraction();
        }
      }
      if (hour > 23) fail("hour out of range");
      if (minute > 59) fail("minute out of range");
      if (second > 59) fail("second out of range");
    }

    std::optional<int> offsetSeconds = readZone();
    if (pos_ != text_.size()) fail("unexpected text after the date-time");

    const std::int64_t wall = wallToMicros(year, month, day, hour, minute, second, 0) + micro;
    if (offsetSeconds) {
      return DateTime::fromMicrosecondsSinceEpoch(wall - *offsetSeconds * kMicrosPerSecond, true);
    }
    return DateTime::fromMicrosecondsSinceEpoch(localWallToInstant(wall), false);
  }

 private:
  [[nodiscard]] QChar peek() const { return text_[pos_]; }

  [[noreturn]] void fail(const char* why) const {
    throw DateTimeFormatError(QStringLiteral("Invalid date format: \"%1\" (%2)")
                                  .arg(text_.toString(), QString::fromLatin1(why)));
  }

  void expect(char16_t c) {
    if (pos_ >= text_.size() || peek() != QChar(c)) fail("unexpected character");
    ++pos_;
  }

  int readDigits(int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
      if (pos_ >= text_.size() || !isDigit(peek())) fail("digit expected");
      value = value * 10 + (peek().unicode() - u'0');
      ++pos_;
    }
    return value;
  }

  static bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

  std::int64_t readYear() {
    if (pos_ < text_.size() && (peek() == u'+' || peek() == u'-')) {
      const bool negative = peek() == u'-';
      ++pos_;
      const std::int64_t value = readDigits(6);
      return negative ? -value : value;
    }
    return readDigits(4);
  }

  // Up to six digits are microseconds; a seventh rounds them, half away from zero.
  std::int64_t readFraction() {
    std::int64_t micro = 0;
    int digits = 0;
    while (pos_ < text_.size() && isDigit(peek())) {
      const int digit = peek().unicode() - u'0';
      if (digits < 6) {
        micro = micro * 10 + digit;
      } else if (digits == 6) {
        if (digit >= 5) ++micro;
      } else {
        fail("more than 7 fractional digits");
      }
      ++digits;
      ++pos_;
    }
    if (digits == 0) fail("fraction digits expected");
    for (int i = digits; i < 6; ++i) micro *= 10;
    return micro;
  }

  std::optional<int> readZone() {
    if (pos_ >= text_.size()) return std::nullopt;
    const QChar c = peek();
    if (c == u'Z' || c == u'z') {
      ++pos_;
      return 0;
    }
    if (c != u'+' && c != u'-') return std::nullopt;
    const int sign = c == u'-' ? -1 : 1;
    ++pos_;
    const int hours = readDigits(2);
    int minutes = 0;
    if (pos_ < text_.size()) {
      if (peek() == u':') ++pos_;
      minutes = readDigits(2);
    }
    if (hours > 23 || minutes > 59) fail("zone offset out of range");
    return sign * (hours * 3600 + minutes * 60);
  }

  QStringView text_;
  qsizetype pos_ = 0;
};

void appendPadded(std::string& out, std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

}  // namespace

std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = floorDiv(year, 400);
  const std::int64_t yoe = year - era * 400;
  const std::int64_t mp = month > 2 ? month - 3 : month + 9;
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool isLeapYear(std::int64_t year) {
  return (floorMod(year, 4) == 0 && floorMod(year, 100) != 0) || floorMod(year, 400) == 0;
}

int daysInMonth(std::int64_t year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && isLeapYear(year)) return 29;
  return kDays[month - 1];
}

DateTime DateTime::fromMicrosecondsSinceEpoch(std::int64_t microseconds, bool isUtc) {
  return DateTime(microseconds, isUtc);
}

DateTime DateTime::fromMillisecondsSinceEpoch(std::int64_t milliseconds, bool isUtc) {
  return DateTime(milliseconds * 1000, isUtc);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second,
                       int microsecond) {
  return DateTime(wallToMicros(year, month, day, hour, minute, second, microsecond), true);
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second,
                         int microsecond) {
  const std::int64_t wall = wallToMicros(year, month, day, hour, minute, second, microsecond);
  return DateTime(localWallToInstant(wall), false);
}

DateTime DateTime::now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return DateTime(std::chrono::duration_cast<std::chrono::microseconds>(since).count(), false);
}

DateTime DateTime::nowUtc() { return now().toUtc(); }

DateTime DateTime::parseIso(QStringView text) { return IsoReader(text).read(); }

std::optional<DateTime> DateTime::tryParseIso(QStringView text) noexcept {
  try {
    return IsoReader(text).read();
  } catch (const DateTimeFormatError&) {
    return std::nullopt;
  }
}

DateTime DateTime::fromQDateTime(const QDateTime& value) {
  const bool isUtc = value.timeSpec() != Qt::LocalTime;
  return DateTime(value.toMSecsSinceEpoch() * 1000, isUtc);
}

DateTime DateTime::fromQDate(QDate date, bool isUtc) {
  return isUtc ? utc(date.year(), date.month(), date.day())
               : local(date.year(), date.month(), date.day());
}

std::int64_t DateTime::millisecondsSinceEpoch() const { return floorDiv(micros_, 1000); }

int DateTime::offsetFromUtcSeconds() const { return utc_ ? 0 : localOffsetAt(micros_); }

CivilFields DateTime::fields() const {
  const std::int64_t wall = micros_ + offsetFromUtcSeconds() * kMicrosPerSecond;
  const std::int64_t days = floorDiv(wall, kMicrosPerDay);
  const std::int64_t inDay = wall - days * kMicrosPerDay;
  const Civil civil = civilFromDays(days);
  const std::int64_t seconds = inDay / kMicrosPerSecond;
  CivilFields out;
  out.year = static_cast<int>(civil.year);
  out.month = civil.month;
  out.day = civil.day;
  out.hour = static_cast<int>(seconds / 3600);
  out.minute = static_cast<int>(seconds / 60 % 60);
  out.second = static_cast<int>(seconds % 60);
  out.microsecond = static_cast<int>(inDay % kMicrosPerSecond);
  return out;
}

DateTime DateTime::addMicroseconds(std::int64_t microseconds) const {
  return DateTime(micros_ + microseconds, utc_);
}

DateTime DateTime::addSeconds(std::int64_t seconds) const {
  return addMicroseconds(seconds * kMicrosPerSecond);
}

DateTime DateTime::addDays(std::int64_t days) const {
  return addMicroseconds(days * kMicrosPerDay);
}

std::string DateTime::toIsoStdString() const {
  const CivilFields f = fields();
  std::string out;
  out.reserve(32);
  if (f.year < 0 || f.year > 9999) {
    out += f.year < 0 ? '-' : '+';
    appendPadded(out, f.year < 0 ? -static_cast<std::int64_t>(f.year) : f.year, 6);
  } else {
    appendPadded(out, f.year, 4);
  }
  out += '-';
  appendPadded(out, f.month, 2);
  out += '-';
  appendPadded(out, f.day, 2);
  out += 'T';
  appendPadded(out, f.hour, 2);
  out += ':';
  appendPadded(out, f.minute, 2);
  out += ':';
  appendPadded(out, f.second, 2);
  out += '.';
  appendPadded(out, f.microsecond / 1000, 3);
  if (f.microsecond % 1000 != 0) appendPadded(out, f.microsecond % 1000, 3);
  if (utc_) out += 'Z';
  return out;
}

QString DateTime::toIsoString() const { return QString::fromLatin1(toIsoStdString()); }

QDateTime DateTime::toQDateTime() const {
  return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch(), utc_ ? Qt::UTC : Qt::LocalTime);
}

QDate DateTime::toQDate() const {
  const CivilFields f = fields();
  return QDate(f.year, f.month, f.day);
}

}  // namespace datetime
