// Differences between a match's own rules and its stage's or tournament's, and who may be
// offered to settle them.
#include "model/rules_mismatch.h"
#include "model/enums/e_access_rights.h"
#include "model/match_item.h"
#include "model/rule_set_item.h"
#include "model/rules_mismatch_access.h"
#include "model/tournament.h"
#include "model/tournament_stage.h"
#include "tests/model/domain/rules_records.h"

#include <functional>

namespace {

using model::RuleSetItem;
using model::RuleSetOwnerLevel;
using model::RulesGameField;
using rulestest::cached;

using Fields = std::vector<RulesGameField>;

class RulesMismatch : public modeltest::RegisteredModel {};

TEST_F(RulesMismatch, OnlyTheGroupsThatMatterOnTheFieldAreCompared) {
  struct Case {
    const char* name;
    std::function<void(RuleSetItem&)> a, b;
    Fields expected;
  } cases[] = {
      {"equal", [](RuleSetItem&) {}, [](RuleSetItem&) {}, {}},
      {"period length",
       [](RuleSetItem& r) { r.setPeriodDuration(20); },
       [](RuleSetItem& r) { r.setPeriodDuration(25); },
       {RulesGameField::periods}},
      {"extra time on one side only",
       [](RuleSetItem& r) { r.setExtraTimeCount(2); },
       [](RuleSetItem&) {},
       {RulesGameField::extraTime}},
      {"extra time length without extra time",
       [](RuleSetItem& r) { r.setExtraTimeDuration(5); },
       [](RuleSetItem& r) { r.setExtraTimeDuration(10); },
       {}},
      {"kick count without shoot-outs",
       [](RuleSetItem& r) { r.setPenaltyKickCount(3); },
       [](RuleSetItem& r) { r.setPenaltyKickCount(5); },
       {}},
      {"kick count with shoot-outs",
       [](RuleSetItem& r) {
         r.setPenaltySeries(true);
         r.setPenaltyKickCount(3);
       },
       [](RuleSetItem& r) {
         r.setPenaltySeries(true);
         r.setPenaltyKickCount(5);
       },
       {RulesGameField::penaltySeries}},
      {"time-out counts with time-outs off",
       [](RuleSetItem& r) { r.setTimeOutCount(1); },
       [](RuleSetItem& r) { r.setTimeOutCount(2); },
       {}},
      {"points and breaks are ignored",
       [](RuleSetItem& r) {
         r.setPointsForWinningMainTime(3);
         r.setBreakDurationHalftime(5);
       },
       [](RuleSetItem& r) { r.setSubCount(4); },
       {}},
      {"switches in order",
       [](RuleSetItem& r) {
         r.setEnableCountdown(true);
         r.setEnableFouls(true);
         r.setReverseSub(true);
         r.setEnableTimeOut(true);
         r.setEnableSendoffs(true);
         r.setEnableNetTime(true);
       },
       [](RuleSetItem&) {},
       {RulesGameField::fouls, RulesGameField::reverseSub, RulesGameField::timeOut,
        RulesGameField::sendoffs, RulesGameField::netTime, RulesGameField::countdown}},
  };
  for (const Case& c : cases) {
    RuleSetItem a;
    a.setId("a");
    RuleSetItem b;
    b.setId("b");
    c.a(a);
    c.b(b);
    EXPECT_EQ(model::gameRulesDifferences(a, b), c.expected) << c.name;
  }
  RuleSetItem sameId;
  sameId.setId("a");
  sameId.setTotalPeriods(3);
  RuleSetItem a;
  a.setId("a");
  RuleSetItem empty;
  empty.setTotalPeriods(4);
  EXPECT_TRUE(model::gameRulesDifferences(a, sameId).empty());
  EXPECT_TRUE(model::gameRulesDifferences(a, empty).empty());
  EXPECT_EQ(model::toString(RulesGameField::extraTime), "RulesGameField.extraTime");
}

class MatchMismatch : public RulesMismatch {
 protected:
  void SetUp() override {
    RulesMismatch::SetUp();
    arrange();
  }
  // The same records every time: the cache merges into what it holds.
  void arrange() {
    for (const char* id : {"r-match", "r-stage", "r-tour"}) cached<RuleSetItem>(id);
    cached<RuleSetItem>("r-match")->setTotalPeriods(3);
    cached<RuleSetItem>("r-stage")->setTotalPeriods(2);
    cached<RuleSetItem>("r-tour")->setTotalPeriods(2);
    cached<RuleSetItem>("r-tour")->setEnableFouls(true);
    tournament = cached<model::Tournament>("t-1");
    tournament->setRuleSetId("r-tour");
    stage = cached<model::TournamentStage>("s-1");
    stage->setTournamentId("t-1");
    match = cached<model::MatchItem>("m-1");
    match->setTournamentId("t-1");
    match->setTournamentStageId("s-1");
    match->setRuleSetId("r-match");
  }
  std::shared_ptr<model::Tournament> tournament;
  std::shared_ptr<model::TournamentStage> stage;
  std::shared_ptr<model::MatchItem> match;
};

TEST_F(MatchMismatch, ComparesWithTheStageOnlyWhenItHasRulesOfItsOwn) {
  stage->setRuleSetId("r-stage");
  auto found = model::matchRulesMismatch(*match);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->referenceLevel, RuleSetOwnerLevel::stage);
  EXPECT_EQ(found->matchLevel, RuleSetOwnerLevel::match);
  EXPECT_EQ(found->referenceRules->id(), "r-stage");
  EXPECT_EQ(found->differences, Fields{RulesGameField::periods});

  stage->setRuleSetId("r-tour");  // the stage's rules are the tournament's
  found = model::matchRulesMismatch(*match);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->referenceLevel, RuleSetOwnerLevel::tournament);
  EXPECT_EQ(found->referenceRules->id(), "r-tour");
  EXPECT_EQ(found->differences, (Fields{RulesGameField::periods, RulesGameField::fouls}));
}

TEST_F(MatchMismatch, NothingToWarnAbout) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"stage named but not cached", [&] { match->setTournamentStageId("s-uncached"); }},
      {"match rules are the tournament's", [&] { match->setRuleSetId("r-tour"); }},
      {"match has no rules of its own", [&] { match->setRuleSetId(""); }},
      {"no rules anywhere in the chain", [&] { tournament->setRuleSetId(""); }},
      {"tournament not cached", [&] { match->setTournamentId("t-uncached"); }},
  };
  for (const Case& c : cases) {
    arrange();
    c.arrange();
    EXPECT_FALSE(model::matchRulesMismatch(*match)) << c.name;
  }
}

TEST_F(MatchMismatch, TheWarningGoesToTournamentOrStageEditorsAndRuleAuthors) {
  const QString user = "a1b2c3d4-0000-4000-8000-000000000001";
  const auto mismatch = *model::matchRulesMismatch(*match);
  auto write = [](zym::ZymDataItemPtr object, bool granted) {
    return model::ObjRightsTable{
        std::move(object),
        {{model::EAccessRights::read(), true}, {model::EAccessRights::write(), granted}}};
  };
  struct Case {
    const char* name;
    std::function<std::vector<model::ObjRightsTable>()> arrange;
    bool offered;
  } cases[] = {
      {"write right on the match only", [&] { return std::vector{write(match, true)}; }, false},
      {"write right on the tournament", [&] { return std::vector{write(tournament, true)}; }, true},
      {"write right on the stage", [&] { return std::vector{write(stage, true)}; }, true},
      {"refused right on the tournament, stage authored",
       [&] {
         stage->setUserId(user);
         return std::vector{write(tournament, false)};
       },
       true},
      {"author of the match's rule set",
       [&] {
         cached<RuleSetItem>("r-match")->setUserId(user);
         return std::vector<model::ObjRightsTable>{};
       },
       true},
      {"tournament id not loaded",
       [&] {
         match->fieldValues().markUnrequested("tournamentId");
         return std::vector{write(tournament, true)};
       },
       false},
  };
  for (const Case& c : cases) {
    stage->setUserId("");
    cached<RuleSetItem>("r-match")->setUserId("");
    match->fieldValues().unmarkUnrequested("tournamentId");
    const auto rights = c.arrange();
    EXPECT_EQ(model::canOfferRulesMismatchWarning(user, rights, *match, mismatch), c.offered)
        << c.name;
  }
  EXPECT_FALSE(
      model::canOfferRulesMismatchWarning("", {write(tournament, true)}, *match, mismatch));
}

}  // namespace
