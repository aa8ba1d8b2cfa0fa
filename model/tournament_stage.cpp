#include "model/tournament_stage.h"

#include "model/game_format_item.h"
#include "model/rule_set_item.h"
#include "model/tournament.h"

namespace model {

TournamentStage::~TournamentStage() = default;

QStringList TournamentStage::searchFieldList() const {
  return {QStringLiteral("stadiumId"), QStringLiteral("name")};
}

QString TournamentStage::normalizeCrossPool(const QString& text) {
  static const QString cyrillic = QStringLiteral("аеорсухкмтнв");
  static const QString latin = QStringLiteral("aeopcyxkmthb");
  QString out;
  const QString lower = text.toLower();
  out.reserve(lower.size());
  for (QChar c : lower) {
    if (c.isSpace() || c == QLatin1Char('-')) continue;
    const qsizetype at = cyrillic.indexOf(c);
    out += at >= 0 ? latin.at(at) : c;
  }
  return out;
}

bool TournamentStage::isCrossPool() const {
  return normalizeCrossPool(name()).contains(QStringLiteral("crosspool"));
}

std::int64_t TournamentStage::matchFormat() const { return gameFormat()->playersPerTeam(); }

bool TournamentStage::pointsDifferFromTournament() const {
  const auto own = ruleSet();
  const auto tour = tournament();
  if (own->isEmpty() || ruleSetId() == tour->ruleSetId()) return false;
  return RuleSetItem::pointsDiffer(*own, *tour->ruleSet());
}

}  // namespace model
