#include "model/tournament_display_name.h"

#include <QRegularExpression>

namespace model {
namespace {

QString normalizeSeason(const QString& text) {
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  static const QRegularExpression yearPair(
      QStringLiteral("(^|[^0-9])([0-9]{4})\\s*[-/]\\s*([0-9]{4}|[0-9]{2})(?![0-9])"));
  QString s = text.toLower();
  s.replace(QChar(0x2013), QLatin1Char('-'));
  s.replace(QChar(0x2014), QLatin1Char('-'));
  s.replace(QChar(0x2212), QLatin1Char('-'));
  s.replace(spaces, QStringLiteral(" "));
  QString out;
  qsizetype last = 0;
  for (auto it = yearPair.globalMatch(s); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const int a = m.captured(2).toInt();
    int b = m.captured(3).toInt();
    if (m.captured(3).size() == 2) {
      b += (a / 100) * 100;
      if (b < a) b += 100;
    }
    out += s.mid(last, m.capturedStart() - last);
    out += m.captured(1) + QString::number(a) + QLatin1Char('/') + QString::number(b);
    last = m.capturedEnd();
  }
  out += s.mid(last);
  return out;
}

bool isWordChar(QChar c) {
  return c.isDigit() || c == QLatin1Char('_') || c.toLower() != c.toUpper();
}

bool isFourDigits(const QString& s) {
  if (s.size() != 4) return false;
  for (QChar c : s) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

bool followedByBirthYearWords(const QString& rest) {
  static const QRegularExpression birthYear(
      QStringLiteral(
          "^\\s*[\\(\\[]?\\s*(?:г\\.?\\s*р\\.?|год(?:а)?\\s+рождения)(?:$|[^а-яa-z0-9_])"),
      QRegularExpression::UseUnicodePropertiesOption);
  return birthYear.match(rest).hasMatch();
}

bool carriesSeason(const QString& name, const QString& season) {
  const qsizetype last = name.size() - season.size();
  for (qsizetype i = name.indexOf(season); i >= 0 && i <= last; i = name.indexOf(season, i + 1)) {
    const qsizetype end = i + season.size();
    const bool leftBound = i == 0 || !isWordChar(name.at(i - 1));
    const bool rightBound = end == name.size() || !isWordChar(name.at(end));
    if (!leftBound || !rightBound) continue;
    if (isFourDigits(season) && followedByBirthYearWords(name.mid(end))) continue;
    return true;
  }
  return false;
}

}  // namespace

QString formatTournamentDisplayName(const QString& name, const QString& season) {
  const QString trimmedName = name.trimmed();
  const QString trimmedSeason = season.trimmed();
  if (trimmedSeason.isEmpty()) return trimmedName;
  if (trimmedName.isEmpty()) return trimmedSeason;
  if (carriesSeason(normalizeSeason(trimmedName), normalizeSeason(trimmedSeason))) {
    return trimmedName;
  }
  return trimmedName + QLatin1Char(' ') + trimmedSeason;
}

}  // namespace model
