#include "data_framework/records/zym_date_format.h"

#include "data_framework/records/zym_data_options.h"
#include "data_framework/records/zym_date_helper.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace zym {

namespace {

// One language's relative-time texts. `count` texts hold "%1" for the number; `plural`
// picks the form for languages with several.
struct TimeAgoMessages {
  QString prefixAgo;
  QString prefixFromNow;
  QString suffixAgo;
  QString suffixFromNow;
  QString lessThanOneMinute;
  QString aboutAMinute;
  QString minutes;
  QString aboutAnHour;
  QString hours;
  QString aDay;
  QString days;
  QString aboutAMonth;
  QString months;
  QString aboutAYear;
  QString years;
};

// Russian numerals take one of three forms: 1, 21 -> one; 2-4, 22-24 -> few; else many.
QString russianForm(std::int64_t n, const char* one, const char* few, const char* many) {
  const std::int64_t mod10 = n % 10;
  const std::int64_t mod100 = n % 100;
  const char* form = many;
  if (mod10 == 1 && mod100 != 11) {
    form = one;
  } else if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) {
    form = few;
  }
  return QString::fromUtf8(form);
}

TimeAgoMessages english(bool shortForm) {
  if (shortForm) {
    return {{},     {},     {},     {},      "now",   "1 min", "%1 min", "~1 h",
            "%1 h", "~1 d", "%1 d", "~1 mo", "%1 mo", "~1 yr", "%1 yr"};
  }
  return {{},           {},
          "ago",        "from now",
          "a moment",   "a minute",
          "%1 minutes", "about an hour",
          "%1 hours",   "a day",
          "%1 days",    "about a month",
          "%1 months",  "about a year",
          "%1 years"};
}

TimeAgoMessages malay(bool shortForm) {
  if (shortForm) {
    return {{},     {},     {},     {},       "kini",   "1 min",  "%1 min", "~1 j",
            "%1 j", "~1 h", "%1 h", "~1 bln", "%1 bln", "~1 thn", "%1 thn"};
  }
  return {{},          "dalam",
          "yang lalu", {},
          "sebentar",  "seminit",
          "%1 minit",  "kira-kira sejam",
          "%1 jam",    "sehari",
          "%1 hari",   "kira-kira sebulan",
          "%1 bulan",  "kira-kira setahun",
          "%1 tahun"};
}

TimeAgoMessages thai(bool shortForm) {
  if (shortForm) {
    return {{},       {},      {},      {},        "ตอนนี้",    "1 นาที", "%1 นาที", "~1 ชม.",
            "%1 ชม.", "~1 วัน", "%1 วัน", "~1 เดือน", "%1 เดือน", "~1 ปี",  "%1 ปี"};
  }
  return {{},         "อีก",         "ที่แล้ว",   {},
          "เมื่อสักครู่",  "1 นาที",      "%1 นาที", "ประมาณ 1 ชั่วโมง",
          "%1 ชั่วโมง", "1 วัน",       "%1 วัน",  "ประมาณ 1 เดือน",
          "%1 เดือน",  "ประมาณ 1 ปี", "%1 ปี"};
}

QString russianText(std::int64_t seconds, bool shortForm, bool future) {
  const std::int64_t minutes = seconds / 60;
  const std::int64_t hours = minutes / 60;
  const std::int64_t days = hours / 24;
  QString body;
  if (shortForm) {
    if (seconds < 45) return QStringLiteral("сейчас");
    if (seconds < 90)
      body = QStringLiteral("1 мин");
    else if (minutes < 45)
      body = QStringLiteral("%1 мин").arg(minutes);
    else if (minutes < 90)
      body = QStringLiteral("~1 ч");
    else if (hours < 24)
      body = QStringLiteral("%1 ч").arg(hours);
    else if (hours < 48)
      body = QStringLiteral("~1 д");
    else if (days < 30)
      body = QStringLiteral("%1 д").arg(days);
    else if (days < 60)
      body = QStringLiteral("~1 мес");
    else if (days < 365)
      body = QStringLiteral("%1 мес").arg(days / 30);
    else if (days / 365 < 2)
      body = QStringLiteral("~1 г");
    else
      body = QStringLiteral("%1 г").arg(days / 365);
    return body;
  }
  if (seconds < 45) {
    body = QStringLiteral("минуту");
  } else if (seconds < 90) {
    body = QStringLiteral("минуту");
  } else if (minutes < 45) {
    body = QString::number(minutes) + QLatin1Char(' ') +
           russianForm(minutes, "минуту", "минуты", "минут");
  } else if (minutes < 90) {
    body = QStringLiteral("час");
  } else if (hours < 24) {
    body = QString::number(hours) + QLatin1Char(' ') + russianForm(hours, "час", "часа", "часов");
  } else if (hours < 48) {
    body = QStringLiteral("день");
  } else if (days < 30) {
    body = QString::number(days) + QLatin1Char(' ') + russianForm(days, "день", "дня", "дней");
  } else if (days < 60) {
    body = QStringLiteral("месяц");
  } else if (days < 365) {
    const std::int64_t months = days / 30;
    body = QString::number(months) + QLatin1Char(' ') +
           russianForm(months, "месяц", "месяца", "месяцев");
  } else if (days / 365 < 2) {
    body = QStringLiteral("год");
  } else {
    const std::int64_t years = days / 365;
    body = QString::number(years) + QLatin1Char(' ') + russianForm(years, "год", "года", "лет");
  }
  if (seconds < 45) return future ? QStringLiteral("через минуту") : QStringLiteral("только что");
  return future ? QStringLiteral("через ") + body : body + QStringLiteral(" назад");
}

QString genericText(const TimeAgoMessages& m, std::int64_t seconds, bool future) {
  const std::int64_t minutes = seconds / 60;
  const std::int64_t hours = minutes / 60;
  const std::int64_t days = hours / 24;
  QString body;
  if (seconds < 45)
    body = m.lessThanOneMinute;
  else if (seconds < 90)
    body = m.aboutAMinute;
  else if (minutes < 45)
    body = m.minutes.arg(minutes);
  else if (minutes < 90)
    body = m.aboutAnHour;
  else if (hours < 24)
    body = m.hours.arg(hours);
  else if (hours < 48)
    body = m.aDay;
  else if (days < 30)
    body = m.days.arg(days);
  else if (days < 60)
    body = m.aboutAMonth;
  else if (days < 365)
    body = m.months.arg(days / 30);
  else if (days / 365 < 2)
    body = m.aboutAYear;
  else
    body = m.years.arg(days / 365);
  const QString& prefix = future ? m.prefixFromNow : m.prefixAgo;
  const QString& suffix = future ? m.suffixFromNow : m.suffixAgo;
  QStringList parts;
  for (const QString& part : {prefix, body, suffix}) {
    if (!part.isEmpty()) parts << part;
  }
  return parts.join(QLatin1Char(' '));
}

}  // namespace

QString ZymDateFormat::dateFormat(const datetime::DateTime& date, const QString& languageCode,
                                  const QString& format) {
  if (ZymDateHelper::isEmptyDate(date)) return {};
  const datetime::CivilFields f = date.fields();
  // The wall fields as they are: formatting must not move the value to another zone.
  const QDateTime wall(QDate(f.year, f.month, f.day),
                       QTime(f.hour, f.minute, f.second, f.microsecond / 1000));
  const QString pattern = format.isEmpty() ? ZymDataOptions::instance().dateFormat() : format;
  const QLocale locale = languageCode.isEmpty() ? QLocale() : QLocale(languageCode);
  return locale.toString(wall, pattern);
}

QString ZymDateFormat::timeAgo(const datetime::DateTime& date, const ZymTimeAgoOptions& options) {
  const datetime::DateTime clock = options.clock.value_or(datetime::DateTime::now());
  std::int64_t elapsed =
      (clock.microsecondsSinceEpoch() - date.microsecondsSinceEpoch()) / 1'000'000;
  bool future = false;
  if (options.allowFromNow && elapsed < 0) {
    future = true;
    elapsed = -elapsed;
  }
  const std::int64_t seconds = std::max<std::int64_t>(elapsed, 0);
  const QString language = options.locale.section(QLatin1Char('_'), 0, 0).toLower();
  if (language == QLatin1String("ru")) return russianText(seconds, options.shortForm, future);
  if (language == QLatin1String("ms"))
    return genericText(malay(options.shortForm), seconds, future);
  if (language == QLatin1String("th")) return genericText(thai(options.shortForm), seconds, future);
  return genericText(english(options.shortForm), seconds, future);
}

}  // namespace zym
