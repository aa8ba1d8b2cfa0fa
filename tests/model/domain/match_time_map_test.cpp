// Periods on the minute scale, shown minutes with added time, and the score from events.
#include "tests/model/domain/match_fixture.h"

#include "model/user_item.h"

namespace modeltest {
namespace {

class MatchTimeMap : public MatchFixture {
 protected:
  // A match under the given rules (none: the built-in two halves of 45 minutes).
  std::shared_ptr<model::MatchItem> matchWithRules(std::shared_ptr<model::RuleSetItem> rules) {
    auto m = match();
    if (rules) m->setRuleSetId(rules->id());
    return m;
  }
};

TEST_F(MatchTimeMap, PeriodsFollowEachOtherFromTheRules) {
  using Map = model::MatchTimeMap;
  EXPECT_EQ(matchWithRules(nullptr)->timeMap(), (Map{{1, {0, 45}}, {2, {45, 90}}}));
  EXPECT_EQ(matchWithRules(rules("r-extra", 2, 45, 2, 15))->timeMap(),
            (Map{{1, {0, 45}}, {2, {45, 90}}, {3, {90, 105}}, {4, {105, 120}}}));
  EXPECT_TRUE(matchWithRules(rules("r-none", 0, 45))->timeMap().empty());
}

TEST_F(MatchTimeMap, RulesComeFromTheStageOrTheTournamentWhenTheMatchNamesNone) {
  rules("r-short", 2, 20);
  auto cup = cached<model::Tournament>("tour-1");
  cup->setRuleSetId("r-short");
  auto m = match();
  m->setTournamentId("tour-1");
  EXPECT_EQ(m->timeMap().at(2).lastMin, 40);
  rules("r-stage", 3, 10);
  stage("s-1", "Groups", 0)->setRuleSetId("r-stage");
  m->setTournamentStageId("s-1");
  EXPECT_EQ(m->timeMap().size(), 3u);

  // Up the main-event chain an own rule set beats the nearest author's.
  rules("r-author", 4, 12);
  cached<model::UserItem>("u-author")->setRuleSetId("r-author");
  auto child = cached<model::Tournament>("tour-child");
  child->setUserId("u-author");
  child->setMainTournamentId("tour-1");
  auto chained = match("m2");
  chained->setTournamentId("tour-child");
  EXPECT_EQ(chained->timeMap().size(), 2u) << "the main event's own rules";
  cup->setRuleSetId("");
  EXPECT_EQ(chained->timeMap().size(), 4u) << "the author's rules";
  child->setMainTournamentId("tour-child");
  child->setUserId("");
  EXPECT_EQ(chained->timeMap().at(2).lastMin, 90) << "a cycle ends the walk: the default";
}

TEST_F(MatchTimeMap, PeriodOfAMinuteAndTheEndOfAPeriod) {
  auto m = matchWithRules(nullptr);
  const struct {
    int minute;
    int period;
    bool end;
  } cases[] = {{0, 1, false},  {30, 1, false}, {45, 1, true},
               {46, 2, false}, {90, 2, true},  {91, 3, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(m->getPeriodNumberByMinute(c.minute), c.period) << c.minute;
    auto e = event(3);
    e->setAddMinutes(2);
    EXPECT_EQ(m->checkIfEndOfPeriod(*e, c.minute), c.end) << c.minute;
    EXPECT_EQ(e->addMinutes(), c.end ? 2 : 0) << "added time only at the end of a period";
  }
  auto extra = matchWithRules(rules("r-extra", 2, 45, 2, 15));
  auto e = event(3);
  EXPECT_TRUE(extra->checkIfEndOfPeriod(*e, 105));
  EXPECT_EQ(extra->getPeriodNumberByMinute(100), 3);
}

TEST_F(MatchTimeMap, ShownMinuteCountsAMinuteUnderWay) {
  const struct {
    int minute, seconds, addMinutes, addSeconds;
    int shown, shownAdd;
  } cases[] = {
      {44, 0, 0, 0, 44, 0}, {44, 1, 0, 0, 45, 0}, {45, 0, 2, 10, 45, 3}, {-3, 0, -1, 0, 0, 0}};
  for (const auto& c : cases) {
    auto e = event(3);
    e->setMinute(c.minute);
    e->setSeconds(c.seconds);
    e->setAddMinutes(c.addMinutes);
    e->setAddSeconds(c.addSeconds);
    EXPECT_EQ(e->playMinute(), c.shown) << c.minute << ":" << c.seconds;
    EXPECT_EQ(e->playAddMinute(), c.shownAdd) << c.minute << ":" << c.seconds;
  }
}

TEST_F(MatchTimeMap, PlayTimePlacesTheEventOnTheScaleWithTheRealOvershootAsAddedTime) {
  auto m = matchWithRules(nullptr);
  const struct {
    int period, minute, seconds, addMinutes;
    model::MatchPlayTime expected;
  } cases[] = {
      {1, 20, 0, 0, {1, 20, 0}},
      {1, 45, 30, 0, {2, 46, 0}},  // 46 lies outside period 1
      {0, 50, 0, 0, {2, 50, 0}},
      {0, 45, 0, 0, {2, 45, 0}},  // the later of the two periods holding the boundary
      {2, 90, 20, 0, {2, 90, 1}},
      {2, 95, 0, 0, {2, 90, 5}},  // 95' of 2 x 45 reads 90'+5
      {2, 91, 0, 2, {2, 90, 3}},
  };
  for (const auto& c : cases) {
    auto e = event(3);
    e->setPeriodNumber(c.period);
    e->setMinute(c.minute);
    e->setSeconds(c.seconds);
    e->setAddMinutes(c.addMinutes);
    EXPECT_EQ(e->playTime(*m), c.expected) << c.period << " " << c.minute << ":" << c.seconds;
  }
}

TEST_F(MatchTimeMap, WithoutPeriodsTheStoredPeriodStays) {
  auto m = matchWithRules(rules("r-none", 0, 45));
  auto e = event(3);
  e->setPeriodNumber(3);
  e->setMinute(12);
  e->setSeconds(5);
  EXPECT_EQ(e->playTime(*m), (model::MatchPlayTime{3, 13, 0}));
  EXPECT_EQ(e->getPeriodFromTime(*m), 0);
}

class MatchScore : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    m = match();
    team("team-lions", "Lions");
    team("team-tigers", "Tigers");
    m->setTeamHomeId("team-lions");
    m->setTeamAwayId("team-tigers");
  }
  std::shared_ptr<model::MatchEvent> sided(int type, const QString& teamId, int side = 0,
                                           bool scored = false) {
    auto e = event(type);
    e->setTeamId(teamId);
    e->setFieldValue(QStringLiteral("teamSide"), side);
    e->setGoalByPenalty(scored);
    return e;
  }
  std::shared_ptr<model::MatchItem> m;
};

TEST_F(MatchScore, GoalsOwnGoalsAndScoredPenaltiesCount) {
  // Home goal, an own goal credited to away, a missed home penalty, a scored away penalty.
  const model::MatchItem::EventList worked{sided(3, "team-lions"), sided(15, "team-tigers"),
                                           sided(8, "team-lions", 0, false),
                                           sided(8, "team-tigers", 0, true)};
  EXPECT_EQ(m->calcEventScore(&worked), std::make_pair(1, 2));

  const struct {
    int type;
    const char* team;
    int side;
    bool scored;
    std::pair<int, int> score;
  } cases[] = {
      {3, "team-lions", 0, false, {1, 0}},  {15, "team-lions", 0, false, {1, 0}},
      {8, "team-tigers", 0, true, {0, 1}},  {8, "team-tigers", 0, false, {0, 0}},
      {14, "team-lions", 0, true, {0, 0}},  {21, "team-lions", 0, false, {0, 0}},
      {1, "team-tigers", 0, false, {0, 0}}, {3, "team-other", 0, false, {0, 0}},
      {3, "team-other", 2, false, {0, 1}},  {3, "", 0, false, {0, 0}},
  };
  for (const auto& c : cases) {
    const model::MatchItem::EventList one{sided(c.type, c.team, c.side, c.scored)};
    EXPECT_EQ(model::MatchItem::calcEventScoreStatic(one, *m), c.score) << c.type << c.team;
  }
}

TEST_F(MatchScore, TheControllersListWinsOverTheGivenOne) {
  const model::MatchItem::EventList given{sided(3, "team-lions")};
  const model::MatchItem::EventList controller{sided(3, "team-tigers"), sided(3, "team-tigers")};
  EXPECT_EQ(m->calcEventScore(&given, &controller), std::make_pair(0, 2));
  EXPECT_EQ(m->calcEventScore(), std::make_pair(0, 0));
}

TEST_F(MatchScore, AnExplicitSideCountsEvenWhenBothSidesAreTheSameTeam) {
  m->setTeamAwayId("team-lions");
  const model::MatchItem::EventList events{sided(3, "team-lions", 2), sided(3, "team-lions", 2),
                                           sided(3, "team-lions", 1)};
  EXPECT_EQ(m->calcEventScore(&events), std::make_pair(1, 2));
}

TEST_F(MatchScore, AShootOutIsAllowedByTheRulesOrASingleLegPlayoff) {
  const struct {
    int stageRules;
    int legs;
    bool penaltySeries;
    bool allowed;
  } cases[] = {{1, 2, false, false},
               {1, 2, true, true},
               {1, 1, false, true},
               {1, 0, false, true},
               {0, 1, false, false}};
  for (const auto& c : cases) {
    auto s = stage("s-cup", "Cup", c.stageRules);
    s->setRoundCount(c.legs);
    rules("r-cup", 2, 45)->setPenaltySeries(c.penaltySeries);
    s->setRuleSetId("r-cup");
    auto cupMatch = match();
    cupMatch->setTournamentStageId("s-cup");
    EXPECT_EQ(cupMatch->penaltySeriesAllowed(), c.allowed) << c.stageRules << c.legs;
  }
  EXPECT_FALSE(match()->penaltySeriesAllowed());
}

}  // namespace
}  // namespace modeltest
