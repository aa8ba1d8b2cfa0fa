#include "model/enums/player_card_types.h"

#include <optional>

namespace model {

namespace {

bool isOnFieldKey(const QString& key) {
  return key == QLatin1String("totalPlusMinus") ||
         key == QLatin1String("totalGoalsTeamMissedWithPlayerOnField") ||
         key == QLatin1String("totalGoalsTeamScoredWithPlayerOnField");
}

std::optional<EPlayerMatchListCardType> groupOf(const QString& key) {
  if (isOnFieldKey(key)) return EPlayerMatchListCardType::percentStat;
  if (key == QLatin1String("totalGoalsFromGame") || key == QLatin1String("totalAssists")) {
    return EPlayerMatchListCardType::circleStat;
  }
  if (key == QLatin1String("totalGoalPlusPass")) return EPlayerMatchListCardType::squareStat;
  return std::nullopt;
}

}  // namespace

EPlayerMatchListCardType playerMatchListCardType(const QStringList& statisticKeys) {
  for (const QString& key : statisticKeys) {
    if (const auto card = groupOf(key)) return *card;
  }
  return EPlayerMatchListCardType::main;
}

EPlayerRatingCardType playerRatingCardType(const QStringList& statisticKeys) {
  for (const QString& key : statisticKeys) {
    if (isOnFieldKey(key)) return EPlayerRatingCardType::big;
  }
  return EPlayerRatingCardType::main;
}

}  // namespace model
