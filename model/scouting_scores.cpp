// Scouting scores and achievements.

#include "model/scout_rating_score.h"

#include "model/achievement_item.h"
#include "model/achievement_type.h"
#include "model/id_text.h"
#include "model/match_best_player_item.h"
#include "model/match_item.h"
#include "model/nomination_item.h"
#include "model/participant_rating_doc_table.h"
#include "model/player_item.h"
#include "model/scout_player_rating_match_doc_table.h"
#include "model/scout_player_rating_rules_item.h"
#include "model/scout_player_rating_rules_item_table.h"
#include "model/tournament.h"
#include "model/tournament_best_player_item.h"

#include <algorithm>

namespace model {

namespace {

bool namesCriterion(const QString& id) {
  const QString trimmed = id.trimmed();
  return !trimmed.isEmpty() && trimmed != kEmptyGuid;
}

}  // namespace

std::optional<double> ScoutRatingScore::ratio() const {
  if (!(totalWeight > 0)) return std::nullopt;
  return weightedScore / totalWeight;
}

CriterionScales ScoutRatingScore::scalesOf(
    const std::vector<std::shared_ptr<ScoutPlayerRatingRulesItemTable>>& rows) {
  CriterionScales scales;
  for (const auto& row : rows) {
    if (!namesCriterion(row->criteriaId())) continue;
    const double maxRate = row->maxRate();
    const double weight = row->weight() > 0 ? row->weight() : maxRate;
    scales[row->criteriaId()] = {maxRate, weight};
  }
  return scales;
}

ScoutRatingScore ScoutRatingScore::of(const CriterionScales& scales,
                                      const std::vector<CriterionScore>& scores) {
  ScoutRatingScore score;
  for (const CriterionScore& given : scores) {
    if (!(given.rate > 0) || !namesCriterion(given.criterionId)) continue;
    const auto scale = scales.find(given.criterionId);
    if (scale == scales.end() || !(scale->second.maxRate > 0)) continue;
    const double rate = std::min(given.rate, scale->second.maxRate);
    score.totalWeight += scale->second.weight;
    score.weightedScore += rate * scale->second.weight / scale->second.maxRate;
  }
  return score;
}

ScoutRatingScore ScoutRatingScore::forParticipant(
    const std::vector<std::shared_ptr<ParticipantRatingDocTable>>& rows,
    const CriterionScales& scales) {
  std::vector<CriterionScore> scores;
  for (const auto& row : rows)
    scores.push_back({row->scoutPlayerRatingCriteriaId(), row->rating()});
  return of(scales, scores);
}

ScoutRatingScore ScoutRatingScore::forPlayer(
    const std::vector<std::shared_ptr<ScoutPlayerRatingMatchDocTable>>& rows,
    const CriterionScales& scales) {
  std::vector<CriterionScore> scores;
  for (const auto& row : rows) scores.push_back({row->criteriaId(), row->rate()});
  return of(scales, scores);
}

std::vector<std::pair<QString, ScoutRatingScore>> ScoutRatingScore::forTournament(
    const std::vector<std::shared_ptr<ScoutPlayerRatingMatchDocTable>>& rows,
    const CriterionScales& scales) {
  std::vector<std::pair<QString, std::vector<CriterionScore>>> groups;
  for (const auto& row : rows) {
    const QString player = row->individualPlayerId();
    if (!namesCriterion(player)) continue;
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& entry) { return entry.first == player; });
    if (group == groups.end()) group = groups.insert(groups.end(), {player, {}});
    group->second.push_back({row->criteriaId(), row->rate()});
  }
  std::vector<std::pair<QString, ScoutRatingScore>> scores;
  scores.reserve(groups.size());
  for (const auto& [player, given] : groups) scores.emplace_back(player, of(scales, given));
  return scores;
}

bool ScoutPlayerRatingRulesItem::hasContent() const {
  return !name().trimmed().isEmpty() || !table().rows().empty() || selectBestPlayersManually();
}

std::shared_ptr<AchievementTyped> AchievementItem::achievementKind() const {
  return AchievementItemGenerated::achievementType();
}

std::int64_t AchievementItem::counter() const {
  return AchievementItemGenerated::achievementType()->quantity();
}

std::shared_ptr<AchievementItem> AchievementItem::formAchievement(
    const std::shared_ptr<AchievementType>& type, const std::shared_ptr<PlayerItem>& player,
    const std::shared_ptr<Tournament>& tournament) {
  auto achievement = std::make_shared<AchievementItem>();
  achievement->newRecord();
  achievement->setAchievementOwner(player);
  achievement->setRewarding(tournament);
  achievement->setAchievementType(type);
  achievement->setIsDone(true);
  return achievement;
}

zym::ZymDataItemPtr AchievementType::getNewObject() const {
  auto type = std::make_shared<AchievementType>();
  type->setIsActual(true);
  type->setForPlayers(true);
  return type;
}

zym::ZymDataItemPtr MatchBestPlayerItem::achievementOwner() const { return player(); }

std::shared_ptr<AchievementTyped> MatchBestPlayerItem::achievementKind() const {
  return nomination();
}

datetime::DateTime MatchBestPlayerItem::firstDateOfAchievement() const { return match()->date(); }

datetime::DateTime MatchBestPlayerItem::lastDateOfAchievement() const { return match()->date(); }

zym::ZymDataItemPtr TournamentBestPlayerItem::achievementOwner() const { return player(); }

std::shared_ptr<AchievementTyped> TournamentBestPlayerItem::achievementKind() const {
  return nomination();
}

datetime::DateTime TournamentBestPlayerItem::firstDateOfAchievement() const {
  return tournament()->dateStarted();
}

datetime::DateTime TournamentBestPlayerItem::lastDateOfAchievement() const {
  return tournament()->dateEnded();
}

}  // namespace model
