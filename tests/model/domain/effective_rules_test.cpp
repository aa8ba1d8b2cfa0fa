// The rule set in force for matches, stages and tournaments, owner levels and slot minutes.
#include "model/effective_rules.h"
#include "model/individual_match_item.h"
#include "model/match_item.h"
#include "model/rule_set_item.h"
#include "model/tournament.h"
#include "model/tournament_stage.h"
#include "model/user_item.h"
#include "tests/model/domain/rules_records.h"

namespace {

using model::RuleSetItem;
using model::RuleSetOwnerLevel;
using rulestest::cached;

class EffectiveRules : public modeltest::RegisteredModel {
 protected:
  std::shared_ptr<RuleSetItem> rules(const QString& id, int periods) {
    auto r = cached<RuleSetItem>(id);
    r->setTotalPeriods(periods);
    r->setPeriodDuration(20);
    return r;
  }
  std::shared_ptr<model::UserItem> author(const QString& id, const QString& ruleSetId) {
    auto user = cached<model::UserItem>(id);
    user->setRuleSetId(ruleSetId);
    return user;
  }
};

TEST_F(EffectiveRules, TheNearestLevelThatNamesRulesWinsWhole) {
  rules("r-match", 1);
  rules("r-stage", 2);
  rules("r-tour", 3);
  rules("r-main", 4);
  rules("r-author", 5);
  rules("r-stage-author", 6);
  author("u-tour", "r-author");
  author("u-stage", "r-stage-author");

  struct Case {
    const char* name;
    QString matchRules, stageRules, tourRules, mainRules, tourAuthor, stageAuthor;
    bool stageCached;
    QString expected;  // empty: the built-in default
  } cases[] = {
      {"own rules of the match", "r-match", "r-stage", "r-tour", "r-main", "u-tour", "u-stage",
       true, "r-match"},
      {"stage rules", "", "r-stage", "r-tour", "r-main", "u-tour", "u-stage", true, "r-stage"},
      {"tournament rules", "", "", "r-tour", "r-main", "u-tour", "u-stage", true, "r-tour"},
      {"main event beats a nearer author", "", "", "", "r-main", "u-tour", "u-stage", true,
       "r-main"},
      {"tournament author", "", "", "", "", "u-tour", "u-stage", true, "r-author"},
      {"stage author when the chain names nothing", "", "", "", "", "", "u-stage", true,
       "r-stage-author"},
      {"default", "", "", "", "", "", "", true, ""},
      {"uncached stage falls to the chain, not the stage's author", "", "r-stage", "", "", "",
       "u-stage", false, ""},
      {"all-zero GUID names no rules", "00000000-0000-0000-0000-000000000000", "", "r-tour", "", "",
       "", true, "r-tour"},
  };
  for (const Case& c : cases) {
    auto main = cached<model::Tournament>("t-main");
    main->setRuleSetId(c.mainRules);
    auto tour = cached<model::Tournament>("t-1");
    tour->setRuleSetId(c.tourRules);
    tour->setUserId(c.tourAuthor);
    tour->setMainTournamentId("t-main");
    const QString stageId = c.stageCached ? "s-1" : "s-uncached";
    auto stage = c.stageCached ? cached<model::TournamentStage>(stageId)
                               : rulestest::detached<model::TournamentStage>(stageId);
    stage->setRuleSetId(c.stageRules);
    stage->setTournamentId("t-1");
    stage->setUserId(c.stageAuthor);
    model::MatchItem match;
    match.setId("m-1");
    match.setRuleSetId(c.matchRules);
    match.setTournamentStageId(stageId);
    match.setTournamentId("t-1");
    model::IndividualMatchItem individual;
    individual.setId("im-1");
    individual.setRuleSetId(c.matchRules);
    individual.setTournamentStageId(stageId);
    individual.setTournamentId("t-1");

    const auto found = model::effectiveRulesOfMatch(match);
    const auto foundIndividual = model::effectiveRulesOfIndividualMatch(individual);
    if (c.expected.isEmpty()) {
      EXPECT_EQ(found, model::defaultRuleSet()) << c.name;
    } else {
      EXPECT_EQ(found->id(), c.expected) << c.name;
    }
    EXPECT_EQ(foundIndividual, found) << c.name;
  }
}

TEST_F(EffectiveRules, AnOwnRuleSetThatIsNotCachedReadsAsAnEmptyOneNotTheStages) {
  rules("r-stage", 2);
  auto stage = cached<model::TournamentStage>("s-1");
  stage->setRuleSetId("r-stage");
  model::MatchItem match;
  match.setRuleSetId("r-missing");
  match.setTournamentStageId("s-1");
  const auto found = model::effectiveRulesOfMatch(match);
  EXPECT_TRUE(found->isEmpty());
  EXPECT_EQ(found->totalPeriods(), 0);
}

TEST_F(EffectiveRules, AMainEventCycleEndsTheWalkWithTheAuthorOrNone) {
  rules("r-author", 5);
  author("u-1", "r-author");
  auto a = cached<model::Tournament>("t-a");
  auto b = cached<model::Tournament>("t-b");
  a->setMainTournamentId("t-b");
  b->setMainTournamentId("t-a");
  EXPECT_EQ(model::effectiveRulesOfTournamentOrNull(*a), nullptr);
  EXPECT_EQ(model::effectiveRulesOfTournament(*a), model::defaultRuleSet());
  b->setUserId("u-1");
  EXPECT_EQ(model::effectiveRulesOfTournamentOrNull(*a)->id(), "r-author");
}

TEST_F(EffectiveRules, TheDefaultIsTwoHalvesOf45WithoutAnId) {
  const auto d = model::defaultRuleSet();
  EXPECT_TRUE(d->isEmpty());
  EXPECT_EQ(d->totalPeriods(), 2);
  EXPECT_EQ(d->periodDuration(), 45);
  EXPECT_TRUE(d->manageGoalAssists());
  EXPECT_EQ(d->timeOutDuration(), 1);
  EXPECT_EQ(d, model::defaultRuleSet());
}

TEST_F(EffectiveRules, OwnerLevelsCompareWithTheStageAndTheDirectTournament) {
  struct Case {
    QString matchRules, stageRules, tourRules;
    RuleSetOwnerLevel match, stage;
  } cases[] = {
      {"r1", "", "", RuleSetOwnerLevel::match, RuleSetOwnerLevel::inherited},
      {"r1", "r1", "r2", RuleSetOwnerLevel::stage, RuleSetOwnerLevel::stage},
      {"r2", "r1", "r2", RuleSetOwnerLevel::tournament, RuleSetOwnerLevel::stage},
      {"r1", "r2", "r2", RuleSetOwnerLevel::match, RuleSetOwnerLevel::tournament},
      {"", "r1", "", RuleSetOwnerLevel::stage, RuleSetOwnerLevel::stage},
      {"", "", "r2", RuleSetOwnerLevel::tournament, RuleSetOwnerLevel::tournament},
      {"", "", "", RuleSetOwnerLevel::inherited, RuleSetOwnerLevel::inherited},
  };
  for (const Case& c : cases) {
    auto tour = cached<model::Tournament>("t-1");
    tour->setRuleSetId(c.tourRules);
    auto main = cached<model::Tournament>("t-main");
    main->setRuleSetId("r-main");
    tour->setMainTournamentId("t-main");
    auto stage = cached<model::TournamentStage>("s-1");
    stage->setRuleSetId(c.stageRules);
    stage->setTournamentId("t-1");
    model::MatchItem match;
    match.setRuleSetId(c.matchRules);
    match.setTournamentStageId("s-1");
    match.setTournamentId("t-1");
    EXPECT_EQ(model::ruleSetOwnerLevelOfMatch(match), c.match)
        << c.matchRules.toStdString() << "/" << c.stageRules.toStdString();
    EXPECT_EQ(model::ruleSetOwnerLevelOfStage(*stage), c.stage) << c.stageRules.toStdString();
  }
  EXPECT_EQ(model::toString(RuleSetOwnerLevel::inherited), "RuleSetOwnerLevel.inherited");
}

TEST_F(EffectiveRules, SlotMinutesCountPeriodsBreaksAndAfterMatchTime) {
  struct Case {
    int periods, duration, pause, after, minutes;
  } cases[] = {
      {2, 45, 0, 0, 100}, {1, 30, 0, 5, 35},  {2, 0, 0, 0, 60},
      {0, 45, 0, 0, 60},  {3, 20, 5, 10, 80},
  };
  for (const Case& c : cases) {
    RuleSetItem r;
    r.setTotalPeriods(c.periods);
    r.setPeriodDuration(c.duration);
    r.setBreakDurationHalftime(c.pause);
    r.setAfterMatchDuration(c.after);
    EXPECT_EQ(model::matchSlotMinutes(r), c.minutes) << c.periods << "x" << c.duration;
  }
  EXPECT_EQ(model::matchSlotMinutes(*model::defaultRuleSet()), 100);
}

TEST_F(EffectiveRules, ANewRuleSetCountsAssistsAndShortTimeOuts) {
  auto r = std::make_shared<RuleSetItem>();
  r->newRecord();
  EXPECT_FALSE(r->isEmpty());
  EXPECT_TRUE(r->manageGoalAssists());
  EXPECT_EQ(r->timeOutDuration(), 1);
  EXPECT_EQ(client().getItemsFromCacheTyped<RuleSetItem>(r->id()), r);
}

TEST_F(EffectiveRules, PointsDifferOnlyBetweenTwoRealRuleSets) {
  auto a = cached<RuleSetItem>("a");
  auto b = cached<RuleSetItem>("b");
  RuleSetItem empty;
  a->setPointsForWinningMainTime(3);
  b->setPointsForWinningMainTime(3);
  EXPECT_FALSE(RuleSetItem::pointsDiffer(*a, *b));
  b->setPointsForLosingPenalty(1);
  EXPECT_TRUE(RuleSetItem::pointsDiffer(*a, *b));
  EXPECT_FALSE(RuleSetItem::pointsDiffer(empty, *b));
  EXPECT_FALSE(RuleSetItem::pointsDiffer(*a, empty));
}

TEST_F(EffectiveRules, SeparateShootOutScoringNeedsOtherPointsThanRegulation) {
  struct Case {
    bool series;
    int win, lose, winPen, losePen;
    bool separate;
  } cases[] = {
      {true, 3, 0, 2, 1, true},   {true, 3, 0, 0, 0, false}, {true, 3, 0, 3, 0, false},
      {false, 3, 0, 2, 1, false}, {true, 3, 1, 3, 0, true},
  };
  for (const Case& c : cases) {
    auto r = cached<RuleSetItem>("r");
    r->setPenaltySeries(c.series);
    r->setPointsForWinningMainTime(c.win);
    r->setPointsForLosingMainTime(c.lose);
    r->setPointsForWinningPenalty(c.winPen);
    r->setPointsForLosingPenalty(c.losePen);
    EXPECT_EQ(r->hasSeparatePenaltyScoring(), c.separate) << c.winPen << "/" << c.losePen;
  }
  RuleSetItem empty;
  empty.setPenaltySeries(true);
  empty.setPointsForWinningPenalty(2);
  EXPECT_FALSE(empty.hasSeparatePenaltyScoring());
}

}  // namespace
