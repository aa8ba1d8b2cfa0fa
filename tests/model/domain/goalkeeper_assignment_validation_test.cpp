// Two goalkeepers of one team at the same moment are refused; line-up goalkeepers get their
// period from the minute.
#include "model/goalkeeper_assignment_validation.h"
#include "data_framework/transport/zym_api_exception.h"
#include "model/enums/e_match_event_type.h"
#include "model/match_event.h"
#include "model/match_item.h"
#include "tests/model/domain/rules_records.h"

namespace {

using model::MatchEvent;

class GoalkeeperValidation : public modeltest::RegisteredModel {
 protected:
  static std::shared_ptr<MatchEvent> keeper(const QString& id, int minute, int period,
                                            const QString& team = "team-home") {
    auto e = std::make_shared<MatchEvent>();
    e->setId(id);
    e->setEventType(model::EMatchEventType::fromValue(34));
    e->setMatchId("m-1");
    e->setTeamId(team);
    e->setMinute(minute);
    e->setPeriodNumber(period);
    return e;
  }
  static std::shared_ptr<model::MatchItem> match() {
    auto m = std::make_shared<model::MatchItem>();
    m->setId("m-1");
    m->setTeamHomeId("team-home");
    m->setTeamAwayId("team-away");
    m->setTournamentTeamHomeId("tt-home");
    m->setTournamentTeamAwayId("tt-away");
    return m;
  }
};

TEST_F(GoalkeeperValidation, ConflictsNeedTheSameTeamMinuteAddedMinuteAndPeriod) {
  const auto matchItem = match();
  const model::MatchItem& m = *matchItem;
  struct Case {
    const char* name;
    std::function<void(MatchEvent& a, MatchEvent& b)> arrange;
    bool withMatch;
    bool conflict;
  } cases[] = {
      {"same period", [](MatchEvent&, MatchEvent&) {}, true, true},
      {"periods 1 and 2", [](MatchEvent&, MatchEvent& b) { b.setPeriodNumber(2); }, true, false},
      {"unknown period without rules matches any",
       [](MatchEvent&, MatchEvent& b) { b.setPeriodNumber(0); }, false, true},
      {"unknown period from the minute under the rules",
       [](MatchEvent& a, MatchEvent& b) {
         a.setPeriodNumber(2);
         b.setPeriodNumber(0);
       },
       true, false},
      {"added minutes differ", [](MatchEvent&, MatchEvent& b) { b.setAddMinutes(2); }, true, false},
      {"seconds are not compared", [](MatchEvent&, MatchEvent& b) { b.setSeconds(40); }, true,
       true},
      {"other team", [](MatchEvent&, MatchEvent& b) { b.setTeamId("team-away"); }, true, false},
      {"other match", [](MatchEvent&, MatchEvent& b) { b.setMatchId("m-2"); }, true, false},
      {"same id is the same assignment", [](MatchEvent&, MatchEvent& b) { b.setId("a"); }, true,
       false},
      {"deleted other",
       [](MatchEvent&, MatchEvent& b) { b.setDocState(zym::ZymDataItemDocState::deleted); }, true,
       false},
      {"deleted event",
       [](MatchEvent& a, MatchEvent&) { a.setDocState(zym::ZymDataItemDocState::deleted); }, true,
       false},
      {"other event type",
       [](MatchEvent&, MatchEvent& b) { b.setEventType(model::EMatchEventType::fromValue(3)); },
       true, false},
      {"home tournament team with the match",
       [](MatchEvent&, MatchEvent& b) {
         b.setTeamId("");
         b.setTournamentTeamId("tt-home");
       },
       true, true},
      {"home tournament team without the match",
       [](MatchEvent&, MatchEvent& b) {
         b.setTeamId("");
         b.setTournamentTeamId("tt-home");
       },
       false, false},
      {"two tournament teams decide alone",
       [](MatchEvent& a, MatchEvent& b) {
         a.setTournamentTeamId("tt-home");
         b.setTournamentTeamId("tt-away");
       },
       true, false},
  };
  for (const Case& c : cases) {
    auto a = keeper("a", 30, 1);
    auto b = keeper("b", 30, 1);
    c.arrange(*a, *b);
    const auto found = model::conflictingGoalkeeper(*a, {a, b}, c.withMatch ? &m : nullptr);
    EXPECT_EQ(found == b, c.conflict) << c.name;
    if (c.conflict) {
      EXPECT_THROW(model::ensureValidGoalkeeper(*a, {b}, c.withMatch ? &m : nullptr),
                   zym::ZymApiException)
          << c.name;
    }
  }
}

TEST_F(GoalkeeperValidation, AListConflictRaisesA409WithTheMessage) {
  const auto a = keeper("a", 30, 1);
  const auto b = keeper("b", 30, 2);
  const auto c = keeper("c", 45, 1);
  EXPECT_NO_THROW(model::ensureValidGoalkeeperAssignments({a, b, c}));
  // A later copy of "b" replaces the earlier one: now it clashes with "a".
  const auto bMoved = keeper("b", 30, 1);
  try {
    model::ensureValidGoalkeeperAssignments({a, b, c, bMoved});
    FAIL() << "no conflict raised";
  } catch (const zym::ZymApiException& e) {
    EXPECT_EQ(e.error().code, 409);
    EXPECT_EQ(e.error().message, model::goalkeeperConflictMessage());
  }
  // Events without an id are compared as they are.
  EXPECT_THROW(model::ensureValidGoalkeeperAssignments({keeper("", 10, 1), keeper("", 10, 1)}),
               zym::ZymApiException);
}

TEST_F(GoalkeeperValidation, LineupGoalkeepersGetThePeriodOfTheirMinuteUnlessRecorded) {
  const auto m = match();  // no rules anywhere: two halves of 45
  struct Case {
    int minute, addMinutes, storedPeriod, expected;
  } cases[] = {
      {0, 0, 0, 1},   {44, 0, 0, 1}, {45, 0, 0, 2}, {45, 1, 0, 1},
      {100, 0, 0, 2}, {45, 0, 1, 1}, {10, 0, 2, 2},
  };
  for (const Case& c : cases) {
    auto e = keeper("g", c.minute, c.storedPeriod);
    e->setAddMinutes(c.addMinutes);
    auto goal = keeper("x", c.minute, 0);
    goal->setEventType(model::EMatchEventType::fromValue(3));
    const auto prepared = model::prepareLineupGoalkeepers({e, goal}, *m);
    ASSERT_EQ(prepared.size(), 2U);
    EXPECT_EQ(prepared[0]->periodNumber(), c.expected) << c.minute << "+" << c.addMinutes;
    EXPECT_EQ(prepared[0]->id(), "g");
    EXPECT_NE(prepared[0], e);
    EXPECT_EQ(e->periodNumber(), c.storedPeriod);
    EXPECT_EQ(prepared[1]->periodNumber(), 0);
  }
}

}  // namespace
