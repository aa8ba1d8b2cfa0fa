#include "model/similar_players.h"

#include "model/player_item.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace model {
namespace {

QString foldYo(QString text) {
  text.replace(QChar(0x0401), QChar(0x0415));  // Ё -> Е
  text.replace(QChar(0x0451), QChar(0x0435));  // ё -> е
  return text;
}

// Invisible characters removed, trimmed, single blanks, each word lower case with a capital.
QString capitalizeWords(QString text) {
  static const QRegularExpression invisible(
      QStringLiteral("[\\x{200B}-\\x{200D}\\x{2060}\\x{FEFF}]"));
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  text.remove(invisible);
  text = text.trimmed().replace(spaces, QStringLiteral(" ")).toLower();
  if (text.isEmpty()) return text;
  QStringList words = text.split(QLatin1Char(' '));
  for (QString& word : words) {
    if (!word.isEmpty()) word[0] = word[0].toUpper();
  }
  return words.join(QLatin1Char(' '));
}

int levenshtein(const QString& a, const QString& b) {
  std::vector<int> row(static_cast<std::size_t>(b.size()) + 1);
  for (std::size_t j = 0; j < row.size(); ++j) row[j] = static_cast<int>(j);
  for (qsizetype i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (qsizetype j = 1; j <= b.size(); ++j) {
      const int above = row[static_cast<std::size_t>(j)];
      const int cost = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
      row[static_cast<std::size_t>(j)] =
          std::min({above + 1, row[static_cast<std::size_t>(j - 1)] + 1, diagonal + cost});
      diagonal = above;
    }
  }
  return row.back();
}

// Similarity of two names: lower case, ё folded; the better of edit distance and letter pairs.
double nameSimilarity(const QString& a, const QString& b) {
  const QString x = foldYo(a.toLower());
  const QString y = foldYo(b.toLower());
  if (x.isEmpty() && y.isEmpty()) return 1;
  const auto longer = std::max(x.size(), y.size());
  const double edit = 1.0 - static_cast<double>(levenshtein(x, y)) / static_cast<double>(longer);
  return std::max(edit, letterPairSimilarity(x, y));
}

// Share of equal characters at equal positions, case ignored.
double compareTwoStrings(const QString& a, const QString& b) {
  if (a.isEmpty() && b.isEmpty()) return 1;
  if (a.isEmpty() || b.isEmpty()) return 0;
  const qsizetype shorter = std::min(a.size(), b.size());
  int matches = 0;
  for (qsizetype i = 0; i < shorter; ++i) {
    if (a.at(i).toLower() == b.at(i).toLower()) ++matches;
  }
  return 2.0 * matches / static_cast<double>(a.size() + b.size());
}

PlayerList ranked(std::vector<std::pair<double, std::shared_ptr<PlayerItem>>> scored) {
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  PlayerList out;
  for (auto& [score, card] : scored) out.push_back(std::move(card));
  return out;
}

}  // namespace

double letterPairSimilarity(const QString& a, const QString& b) {
  static const QRegularExpression space(QStringLiteral("\\s+"));
  const QString x = QString(a).remove(space);
  const QString y = QString(b).remove(space);
  if (x == y) return 1;
  if (x.size() < 2 || y.size() < 2) return 0;
  QHash<QString, int> pairs;
  for (qsizetype i = 0; i + 1 < x.size(); ++i) ++pairs[x.mid(i, 2)];
  int shared = 0;
  for (qsizetype i = 0; i + 1 < y.size(); ++i) {
    auto found = pairs.find(y.mid(i, 2));
    if (found != pairs.end() && *found > 0) {
      --*found;
      ++shared;
    }
  }
  return 2.0 * shared / static_cast<double>((x.size() - 1) + (y.size() - 1));
}

std::pair<QString, QString> splitPlayerFullName(const QString& typed) {
  const QString text = capitalizeWords(typed);
  if (text.isEmpty()) return {};
  const qsizetype space = text.indexOf(QLatin1Char(' '));
  if (space < 0) return {text, QString()};
  return {text.left(space), text.mid(space + 1)};
}

PlayerList similarTeamPlayersByLastName(const PlayerList& cards, const QString& lastName) {
  std::vector<std::pair<double, std::shared_ptr<PlayerItem>>> kept;
  for (const auto& card : cards) {
    if (card && nameSimilarity(card->lastName(), lastName) > 0.7) {
      kept.emplace_back(letterPairSimilarity(card->lastName(), lastName), card);
    }
  }
  return ranked(std::move(kept));
}

PlayerList similarDatabasePlayersByName(const PlayerList& cards, const QString& firstName,
                                        const QString& lastName) {
  const QString first = QString(firstName).remove(QLatin1Char('.'));
  const QString last = foldYo(lastName);
  std::vector<std::pair<double, std::shared_ptr<PlayerItem>>> kept;
  for (const auto& card : cards) {
    if (!card || letterPairSimilarity(foldYo(card->lastName()), last) <= 0.5) continue;
    const double score =
        10 * compareTwoStrings(card->lastName(), lastName) +
        compareTwoStrings(QString(card->firstName()).remove(QLatin1Char('.')), first);
    kept.emplace_back(score, card);
  }
  return ranked(std::move(kept));
}

}  // namespace model
