#include "model/achievement_item.h"
#include "model/achievement_type.h"
#include "model/match_best_player_item.h"
#include "model/match_item.h"
#include "model/nomination_item.h"
#include "model/participant_rating_doc_table.h"
#include "model/player_item.h"
#include "model/scout_player_rating_match_doc_table.h"
#include "model/scout_player_rating_rules_item.h"
#include "model/scout_player_rating_rules_item_table.h"
#include "model/scout_rating_score.h"
#include "model/tournament.h"
#include "model/tournament_best_player_item.h"
#include "tests/model/generated/registered_model.h"

#include <gtest/gtest.h>

namespace modeltest {
namespace {

using model::CriterionScore;
using model::ScoutRatingScore;

const QString kSpeed = QStringLiteral("c1000000-0000-4000-8000-000000000001");
const QString kPass = QStringLiteral("c1000000-0000-4000-8000-000000000002");
const QString kShot = QStringLiteral("c1000000-0000-4000-8000-000000000003");

class ScoutingScores : public RegisteredModel {
 protected:
  template <class T>
  std::shared_ptr<T> cached(const QString& id) {
    auto record = std::make_shared<T>();
    record->setId(id);
    client().addItemToCache(record);
    return record;
  }

  static std::shared_ptr<model::ScoutPlayerRatingRulesItemTable> rule(const QString& criterion,
                                                                      double maxRate,
                                                                      double weight) {
    auto row = std::make_shared<model::ScoutPlayerRatingRulesItemTable>();
    row->setCriteriaId(criterion);
    row->setMaxRate(maxRate);
    row->setWeight(weight);
    return row;
  }

  static std::shared_ptr<model::ScoutPlayerRatingMatchDocTable> rate(const QString& player,
                                                                     const QString& criterion,
                                                                     double value) {
    auto row = std::make_shared<model::ScoutPlayerRatingMatchDocTable>();
    row->setIndividualPlayerId(player);
    row->setCriteriaId(criterion);
    row->setRate(value);
    return row;
  }
};

TEST_F(ScoutingScores, ScalesTakeTheMaximumAsAMissingWeight) {
  const model::CriterionScales scales = ScoutRatingScore::scalesOf(
      {rule(kSpeed, 10, 0), rule(kPass, 5, 3), rule(QString(zym::kZymEmptyGuid), 10, 1),
       rule(QStringLiteral("  "), 10, 1), rule(kShot, 4, -1), rule(kShot, 8, 2)});
  ASSERT_EQ(scales.size(), 3u);
  EXPECT_EQ(scales.at(kSpeed).weight, 10);
  EXPECT_EQ(scales.at(kPass).weight, 3);
  EXPECT_EQ(scales.at(kShot).maxRate, 8);
  EXPECT_EQ(scales.at(kShot).weight, 2);
}

TEST_F(ScoutingScores, RatesBecomeOneWeightedScore) {
  const model::CriterionScales scales = {{kSpeed, {10, 1}}, {kPass, {5, 3}}, {kShot, {0, 2}}};
  const struct {
    std::vector<CriterionScore> scores;
    double weighted;
    double total;
    std::optional<double> ratio;
  } cases[] = {
      {{{kSpeed, 5}, {kPass, 5}}, 3.5, 4, 0.875},
      {{{kSpeed, 12}}, 1, 1, 1.0},
      {{{kSpeed, 0}, {kPass, -2}, {QStringLiteral("unknown"), 3}, {kShot, 1}}, 0, 0, std::nullopt},
      {{}, 0, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    const ScoutRatingScore score = ScoutRatingScore::of(scales, c.scores);
    EXPECT_DOUBLE_EQ(score.weightedScore, c.weighted);
    EXPECT_DOUBLE_EQ(score.totalWeight, c.total);
    EXPECT_EQ(score.ratio(), c.ratio);
  }
  // Without weights the ratio is the rates over the maxima of the rated criteria only.
  const model::CriterionScales plain =
      ScoutRatingScore::scalesOf({rule(kSpeed, 10, 0), rule(kPass, 5, 0)});
  EXPECT_DOUBLE_EQ(*ScoutRatingScore::of(plain, {{kSpeed, 6}}).ratio(), 0.6);
}

TEST_F(ScoutingScores, ParticipantPlayerAndTournamentScores) {
  const model::CriterionScales scales = {{kSpeed, {10, 1}}, {kPass, {5, 3}}};
  auto participantRow = std::make_shared<model::ParticipantRatingDocTable>();
  participantRow->setScoutPlayerRatingCriteriaId(kPass);
  participantRow->setRating(5);
  EXPECT_EQ(ScoutRatingScore::forParticipant({participantRow}, scales).ratio(), 1.0);

  const QString anna = QStringLiteral("p1");
  const QString boris = QStringLiteral("p2");
  const std::vector<std::shared_ptr<model::ScoutPlayerRatingMatchDocTable>> rows = {
      rate(boris, kSpeed, 10),     rate(anna, kSpeed, 5),
      rate(QString(), kSpeed, 10), rate(QString(zym::kZymEmptyGuid), kPass, 5),
      rate(boris, kPass, 0),       rate(anna, kPass, 5)};
  EXPECT_DOUBLE_EQ(ScoutRatingScore::forPlayer(rows, scales).weightedScore, 1 + 0.5 + 1 + 3 + 3);
  const auto byPlayer = ScoutRatingScore::forTournament(rows, scales);
  ASSERT_EQ(byPlayer.size(), 2u);
  EXPECT_EQ(byPlayer[0].first, boris);
  EXPECT_EQ(byPlayer[0].second.ratio(), 1.0);
  EXPECT_EQ(byPlayer[1].first, anna);
  EXPECT_EQ(byPlayer[1].second.ratio(), 0.875);
}

TEST_F(ScoutingScores, RatingRulesHaveContent) {
  auto rules = std::make_shared<model::ScoutPlayerRatingRulesItem>();
  EXPECT_FALSE(rules->hasContent());
  rules->setName(QStringLiteral("   "));
  EXPECT_FALSE(rules->hasContent());
  rules->setSelectBestPlayersManually(true);
  EXPECT_TRUE(rules->hasContent());
  rules->setSelectBestPlayersManually(false);
  rules->table().addRow(rule(kSpeed, 10, 1));
  EXPECT_TRUE(rules->hasContent());
}

TEST_F(ScoutingScores, AchievementsOfAllKindsShareOneView) {
  auto player = cached<model::PlayerItem>(QStringLiteral("9e000000-0000-4000-8000-000000000001"));
  auto nomination =
      cached<model::NominationItem>(QStringLiteral("9e000000-0000-4000-8000-000000000002"));
  nomination->setName(QStringLiteral("Best keeper"));
  auto match = cached<model::MatchItem>(QStringLiteral("9e000000-0000-4000-8000-000000000003"));
  match->setDate(datetime::DateTime::utc(2025, 6, 1, 15));
  auto tournament =
      cached<model::Tournament>(QStringLiteral("9e000000-0000-4000-8000-000000000004"));
  tournament->setDateStarted(datetime::DateTime::utc(2025, 5, 10));
  tournament->setDateEnded(datetime::DateTime::utc(2025, 6, 20));

  auto matchBest = std::make_shared<model::MatchBestPlayerItem>();
  matchBest->setPlayer(player);
  matchBest->setNomination(nomination);
  matchBest->setMatch(match);
  auto tournamentBest = std::make_shared<model::TournamentBestPlayerItem>();
  tournamentBest->setPlayer(player);
  tournamentBest->setNomination(nomination);
  tournamentBest->setTournament(tournament);

  const std::vector<std::shared_ptr<model::Achievement>> achievements = {matchBest, tournamentBest};
  for (const auto& achievement : achievements) {
    EXPECT_EQ(achievement->achievementOwner(), player);
    EXPECT_EQ(achievement->achievementKind()->achievementName(), QStringLiteral("Best keeper"));
  }
  EXPECT_EQ(matchBest->firstDateOfAchievement(), match->date());
  EXPECT_EQ(matchBest->lastDateOfAchievement(), match->date());
  EXPECT_EQ(tournamentBest->firstDateOfAchievement(), datetime::DateTime::local(2025, 5, 10));
  EXPECT_EQ(tournamentBest->lastDateOfAchievement(), datetime::DateTime::local(2025, 6, 20));

  auto type = std::dynamic_pointer_cast<model::AchievementType>(
      client().getNewObject(zym::ZymItemType::of<model::AchievementType>()));
  ASSERT_NE(type, nullptr);
  EXPECT_TRUE(type->isActual());
  EXPECT_TRUE(type->forPlayers());
  EXPECT_FALSE(type->forTeams());
  type->setId(QStringLiteral("9e000000-0000-4000-8000-000000000005"));
  type->setQuantity(3);
  client().addItemToCache(type);

  const auto award = model::AchievementItem::formAchievement(type, player, tournament);
  EXPECT_TRUE(award->isNotEmpty());
  EXPECT_EQ(award->state(), zym::ZymDataItemState::create);
  EXPECT_EQ(award->achievementOwner(), player);
  EXPECT_EQ(award->rewardingId(), tournament->id() + QStringLiteral(".Tournament"));
  EXPECT_TRUE(award->isDone());
  EXPECT_EQ(award->counter(), 3);
}

}  // namespace
}  // namespace modeltest
