// Play-off match numbers within a round and leg, and the labels of unresolved slots.
#include "tests/model/domain/match_fixture.h"

#include "model/match_slot_labels.h"
#include "model/playoff_match_numbering.h"
#include "model/tournament_group.h"
#include "model/tournament_team_movement_rules_item.h"

namespace modeltest {
namespace {

using model::PlayoffNumberProblem;

class PlayoffNumbering : public MatchFixture {
 protected:
  std::shared_ptr<model::MatchItem> playoff(const QString& id, int round, int number, int leg = 1,
                                            const QString& stageId = "s-cup") {
    auto m = match(id);
    m->setTournamentStageId(stageId);
    m->setFieldValue(QStringLiteral("tournamentRound"), round);
    m->setMatchNumber(number);
    m->setTourNumber(leg);
    return m;
  }
  static std::shared_ptr<model::MatchItem> fresh(std::shared_ptr<model::MatchItem> m) {
    m->setState(zym::ZymDataItemState::create);
    return m;
  }
};

TEST_F(PlayoffNumbering, RoundCapacities) {
  const struct {
    int round;
    int capacity;
  } cases[] = {{0, 0},  {1, 1},  {2, 2},   {3, 4}, {4, 8},  {5, 16},
               {6, 32}, {7, 64}, {8, 128}, {9, 1}, {10, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(model::playoffRoundCapacity(c.round), c.capacity);
  EXPECT_TRUE(model::playoffNumberExceedsRoundCapacity(*playoff("m", 2, 3)));
  EXPECT_FALSE(model::playoffNumberExceedsRoundCapacity(*playoff("m", 2, 2)));
  EXPECT_FALSE(model::playoffNumberExceedsRoundCapacity(*playoff("m", 0, 7)));
}

TEST_F(PlayoffNumbering, ANewMatchGetsTheSmallestFreeNumberOfItsRoundAndLeg) {
  const std::vector<std::shared_ptr<model::MatchItem>> stageMatches{
      playoff("sf1", 2, 1), playoff("sf1-leg2", 2, 2, 2), playoff("other-stage", 2, 2, 1, "s-b"),
      playoff("qf1", 3, 2)};
  const struct {
    int round;
    int typed;
    int leg;
    int expected;
    bool told;
  } cases[] = {
      {2, 0, 1, 2, false},  // semifinal 1 of leg 1 exists
      {2, 1, 1, 2, true},   // number 1 typed by hand is taken
      {2, 2, 1, 2, false},  // number 2 typed is free
      {2, 1, 2, 1, false},  // leg 2 holds only number 2
      {2, 0, 0, 2, false},  // leg 0 counts as leg 1
      {1, 0, 1, 1, false},  // a final has capacity 1
      {3, 2, 1, 1, true},
  };
  for (const auto& c : cases) {
    const auto m = fresh(playoff("new", c.round, c.typed, c.leg));
    const model::PlayoffNumberResolution result =
        model::resolvePlayoffMatchNumber(*m, true, false, stageMatches, true);
    EXPECT_EQ(result.number, c.expected) << c.round << " " << c.typed << " " << c.leg;
    EXPECT_EQ(!result.notice.isEmpty(), c.told) << c.round << " " << c.typed;
  }
  const auto told = model::resolvePlayoffMatchNumber(*fresh(playoff("new", 2, 1)), false, false,
                                                     stageMatches, true);
  EXPECT_EQ(told.notice,
            "Match number 1 is already taken in this round; the match was given number 2.");
}

TEST_F(PlayoffNumbering, AThirdSemifinalIsNumberedBeyondTheCapacity) {
  const std::vector<std::shared_ptr<model::MatchItem>> stageMatches{playoff("sf1", 2, 1),
                                                                    playoff("sf2", 2, 2)};
  auto third = fresh(playoff("sf3", 2, 0));
  const int number =
      model::resolvePlayoffMatchNumber(*third, false, false, stageMatches, true).number;
  EXPECT_EQ(number, 3);
  third->setMatchNumber(number);
  EXPECT_TRUE(model::playoffNumberExceedsRoundCapacity(*third));
}

TEST_F(PlayoffNumbering, DeletedAndSameIdMatchesHoldNoNumber) {
  auto deleted = playoff("sf1", 2, 1);
  deleted->setDocState(zym::ZymDataItemDocState::deleted);
  auto self = fresh(playoff("new", 2, 1));
  const std::vector<std::shared_ptr<model::MatchItem>> stageMatches{deleted, playoff("new", 2, 1)};
  EXPECT_EQ(model::resolvePlayoffMatchNumber(*self, false, false, stageMatches, true).number, 1);
}

TEST_F(PlayoffNumbering, ExistingMatchesKeepTheirNumberUnlessAnotherHoldsIt) {
  const std::vector<std::shared_ptr<model::MatchItem>> stageMatches{playoff("sf1", 2, 1),
                                                                    playoff("qf3", 3, 3)};
  const auto quarter = playoff("qf-x", 3, 3);
  // Round unchanged, stage not read: kept as it is.
  EXPECT_EQ(model::resolvePlayoffMatchNumber(*quarter, true, false, {}, false).number, 3);
  // Typed over another match's number of the same round and leg: the next free one.
  const auto typedOver =
      model::resolvePlayoffMatchNumber(*quarter, true, false, stageMatches, true);
  EXPECT_EQ(typedOver.number, 1);
  EXPECT_FALSE(typedOver.notice.isEmpty());
  // Round changed to semifinal: checked against the semifinal numbers.
  const auto moved = playoff("qf-x", 2, 3);
  EXPECT_EQ(model::resolvePlayoffMatchNumber(*moved, true, true, stageMatches, true).number, 2);
}

TEST_F(PlayoffNumbering, Problems) {
  const auto newSemi = fresh(playoff("new", 2, 0));
  try {
    (void)model::resolvePlayoffMatchNumber(*newSemi, true, false, {}, false);
    FAIL() << "the stage matches were not read";
  } catch (const model::PlayoffNumberException& error) {
    EXPECT_EQ(error.problem(), PlayoffNumberProblem::incompleteData);
    EXPECT_EQ(error.message(),
              "Could not load the stage matches and progression rules. Please try again.");
  }
  const auto unnumbered = playoff("old", 2, 0);
  try {
    (void)model::resolvePlayoffMatchNumber(*unnumbered, true, false, {}, false);
    FAIL() << "a number is required";
  } catch (const model::PlayoffNumberException& error) {
    EXPECT_EQ(error.problem(), PlayoffNumberProblem::missingNumber);
  }
  EXPECT_EQ(model::resolvePlayoffMatchNumber(*unnumbered, false, false, {}, false).number, 0);
  EXPECT_EQ(model::toString(PlayoffNumberProblem::changedWhileLoading),
            "PlayoffNumberProblem.changedWhileLoading");
}

class SlotLabels : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    semi = match();
    stage("s-group", "Groups", 0);
    cached<model::TournamentGroup>("g-a")->setName("A");
    stage("s-cup", "Cup", 1);
    participant("tt-slot", "");
    semi->setTournamentStageId("s-cup");
    semi->setFieldValue(QStringLiteral("tournamentRound"), 2);
    semi->setMatchNumber(1);
    semi->setTournamentTeamHomeId("tt-slot");
  }
  std::shared_ptr<model::TournamentTeamMovementRulesItem> groupRule(const QString& id) {
    auto rule = cached<model::TournamentTeamMovementRulesItem>(id);
    rule->setOldStageId("s-group");
    rule->setOldGroupId("g-a");
    rule->setOldPlaceInGroup(1);
    rule->setNewStageId("s-cup");
    rule->setFieldValue(QStringLiteral("newRound"), 2);
    rule->setNewMatchNumber(1);
    rule->setNewTeamIsHome(true);
    return rule;
  }
  std::shared_ptr<model::MatchItem> semi;
};

TEST_F(SlotLabels, GroupAndMatchSourcesAndAmbiguity) {
  EXPECT_TRUE(model::isPlayoffMatchSlot(*semi));
  EXPECT_FALSE(model::matchSideIsResolved(*semi, false));
  EXPECT_EQ(model::matchSlotSourceLabel(*semi, false), "");
  const auto rule = groupRule("rule-1");
  EXPECT_EQ(model::matchSlotSourceLabel(*semi, false), "Groups\nA 1");
  EXPECT_EQ(model::matchSlotSourceLabel(*semi, true), "") << "the rule feeds the home side";

  auto winner = cached<model::TournamentTeamMovementRulesItem>("rule-2");
  stage("s-qf", "Quarterfinals", 1);
  winner->setOldStageId("s-qf");
  winner->setFieldValue(QStringLiteral("oldRound"), 2);
  winner->setOldMatchNumber(1);
  winner->setOldTeamIsWinner(true);
  EXPECT_EQ(model::movementRuleSourceLabel(*winner), "Quarterfinals\nSemifinal 1 Winner");
  winner->setOldTeamIsWinner(false);
  EXPECT_EQ(model::movementRuleSourceLabel(*winner), "Quarterfinals\nSemifinal 1 Loser");

  groupRule("rule-3");
  EXPECT_EQ(model::matchSlotSourceLabel(*semi, false), "") << "two rules feed one side";
  model::attachMatchSlotRules({semi}, {rule});
  EXPECT_EQ(model::matchSlotSourceLabel(*semi, false), "Groups\nA 1") << "attached rules only";
  model::attachMatchSlotRules({semi}, {});
  EXPECT_EQ(model::matchSlotSourceLabel(*semi, false), "");
}

TEST_F(SlotLabels, UnloadedFieldsGiveNoLabel) {
  const auto rule = groupRule("rule-1");
  auto partial = cached<model::TournamentStage>("s-group");
  partial->fieldValues().markUnrequested("tournamentRules");
  EXPECT_EQ(model::movementRuleSourceLabel(*rule), "");
  partial->fieldValues().unmarkUnrequested("tournamentRules");
  rule->fieldValues().markUnrequested("oldPlaceInGroup");
  EXPECT_EQ(model::movementRuleSourceLabel(*rule), "");
  semi->fieldValues().markUnrequested("matchNumber");
  EXPECT_FALSE(model::isPlayoffMatchSlot(*semi));
}

TEST_F(SlotLabels, AnAdditionalNameResolvesTheSide) {
  auto slot = participant("tt-slot", "");
  slot->setAdditionalName("Winner A");
  EXPECT_TRUE(model::matchSideIsResolved(*semi, false));
  EXPECT_FALSE(model::matchSideHasTeam(*semi, false));
  EXPECT_EQ(model::matchUnresolvedSideLabel(*semi, false), "Winner A");
  EXPECT_TRUE(model::matchSideHasTeam(*semi, true) == false);
  EXPECT_FALSE(model::matchTournamentApplicationsApplicable(*semi));
  team("team-lions", "Lions");
  participant("tt-lions", "team-lions");
  semi->setTournamentTeamAwayId("tt-lions");
  EXPECT_TRUE(model::matchTournamentApplicationsApplicable(*semi)) << "no application yet";
}

}  // namespace
}  // namespace modeltest
