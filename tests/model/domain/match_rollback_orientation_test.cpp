// Planning a manual period rollback, the stored side orientation, the start action and the
// next-period test.
#include "model/manual_period_rollback_rule.h"
#include "model/match_orientation.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

using model::ManualPeriodRollbackVerdict;

// A plain event for the rule: the rule only reads it through the accessors.
struct Ev {
  int id;
  int type;
  int period;
  int minuteOfDay;  // ordering time and date
  bool operator==(const Ev& other) const { return id == other.id; }
};

const model::ManualPeriodRollbackAccessors<Ev, int> kAccess{
    [](const Ev& e) { return e.type; }, [](const Ev& e) { return e.period; },
    [](const Ev& e) { return e.minuteOfDay; }, [](const Ev& e) { return e.minuteOfDay; }};

std::vector<int> ids(const std::vector<Ev>& events) {
  std::vector<int> out;
  for (const Ev& e : events) out.push_back(e.id);
  return out;
}

// Match start, period 1 end, period 2 start with its net timer: the match is in period 2.
std::vector<Ev> secondPeriod() {
  return {{1, 4, 1, 600}, {2, 29, 1, 601}, {3, 28, 1, 645}, {4, 7, 1, 646},
          {5, 6, 2, 660}, {6, 29, 2, 661}, {7, 28, 2, 670}};
}

TEST(ManualPeriodRollback, BackToTheBreakUndoesTheSecondPeriodStartAndItsTimer) {
  const auto plan = model::planManualPeriodRollback(secondPeriod(), kAccess, 1, 2, 2, 1);
  EXPECT_EQ(plan.verdict, ManualPeriodRollbackVerdict::rollback);
  EXPECT_EQ(ids(plan.statusEventsToUndo), std::vector<int>{5});
  EXPECT_EQ(ids(plan.eventsToDelete), (std::vector<int>{5, 6, 7}));
  EXPECT_TRUE(plan.blockingEvents.empty());
}

TEST(ManualPeriodRollback, RecordedPlayBlocks) {
  auto events = secondPeriod();
  events.push_back({8, 3, 2, 665});  // a goal after the period 2 start
  auto plan = model::planManualPeriodRollback(events, kAccess, 1, 2, 2, 1);
  EXPECT_EQ(plan.verdict, ManualPeriodRollbackVerdict::blockedByRecordedPlay);
  EXPECT_EQ(ids(plan.blockingEvents), std::vector<int>{8});
  EXPECT_EQ(ids(plan.statusEventsToUndo), std::vector<int>{5});

  events = secondPeriod();
  events.push_back({9, 21, 3, 630});  // dated before the cut-off but stored in period 3
  plan = model::planManualPeriodRollback(events, kAccess, 1, 3, 1, 2);
  EXPECT_EQ(plan.verdict, ManualPeriodRollbackVerdict::notNeeded) << "already in period 2";
  plan = model::planManualPeriodRollback(events, kAccess, 1, 2, 2, 1);
  EXPECT_EQ(ids(plan.blockingEvents), std::vector<int>{9});
}

TEST(ManualPeriodRollback, NotNeeded) {
  const struct {
    int previousStatus, previousPeriod, targetStatus, targetPeriod;
    const char* why;
  } cases[] = {
      {1, 2, 1, 2, "unchanged"},
      {1, 2, 5, 2, "target over"},
      {1, 2, 0, 1, "target not started"},
      {1, 2, 2, 0, "target period 0"},
      {2, 1, 1, 2, "the events already lead there"},
      {1, 2, 1, 5, "no event leads to period 5"},
  };
  for (const auto& c : cases) {
    const auto plan =
        model::planManualPeriodRollback(secondPeriod(), kAccess, c.previousStatus, c.previousPeriod,
                                        c.targetStatus, c.targetPeriod);
    EXPECT_EQ(plan.verdict, ManualPeriodRollbackVerdict::notNeeded) << c.why;
    EXPECT_TRUE(plan.statusEventsToUndo.empty() && plan.eventsToDelete.empty() &&
                plan.blockingEvents.empty());
  }
  const auto none = model::planManualPeriodRollback<Ev, int>({}, kAccess, 1, 2, 2, 1);
  EXPECT_EQ(none.verdict, ManualPeriodRollbackVerdict::notNeeded);
}

TEST(ManualPeriodRollback, RecordedPlayTypes) {
  for (const int phase : {4, 5, 6, 7, 12, 13, 28, 29, 34}) {
    EXPECT_FALSE(model::isRecordedPlayTypeValue(phase)) << phase;
  }
  for (const int play : {1, 2, 3, 8, 15, 21}) EXPECT_TRUE(model::isRecordedPlayTypeValue(play));
}

TEST(MatchOrientationRules, JsonDefaultsAndRoundTrip) {
  const model::MatchOrientation empty =
      model::MatchOrientation::fromJson(nlohmann::ordered_json::object());
  EXPECT_EQ(empty, model::MatchOrientation());
  EXPECT_TRUE(empty.homeOnLeft());
  const auto read = model::MatchOrientation::fromJson(nlohmann::ordered_json::parse(
      R"({"homeOnLeft":false,"decidedPeriod":2.0,"promptsDisabled":null,"manualSwapInFirstPeriod":true})"));
  EXPECT_EQ(read, model::MatchOrientation(false, 2, false, true));
  EXPECT_EQ(
      read.toJson().dump(),
      R"({"homeOnLeft":false,"decidedPeriod":2,"promptsDisabled":false,"manualSwapInFirstPeriod":true})");
  EXPECT_EQ(model::MatchOrientation::fromJson(read.toJson()), read);
  EXPECT_EQ(model::MatchOrientation::fromJson(nlohmann::ordered_json::array()),
            model::MatchOrientation());
  std::unordered_set<model::MatchOrientation> set{read, read, empty};
  EXPECT_EQ(set.size(), 2u);
}

TEST(MatchOrientationRules, TheSwapBackPromptAtTheSecondPeriod) {
  using Kind = model::MatchSidesPromptKind;
  const auto swapped = model::MatchOrientation().swapManually(true, 1);
  EXPECT_FALSE(swapped.homeOnLeft());
  EXPECT_EQ(swapped.decidedPeriod(), 1);
  EXPECT_EQ(swapped.promptFor(2), Kind::swap);
  EXPECT_EQ(swapped.promptFor(3), Kind::none);
  EXPECT_EQ(swapped.promptFor(1), Kind::none);

  const auto answered = swapped.answerSwap(2, true);
  EXPECT_TRUE(answered.homeOnLeft());
  EXPECT_EQ(answered.promptFor(2), Kind::none);
  EXPECT_EQ(answered.answerSwap(2, true), answered) << "already decided";
  EXPECT_EQ(swapped.stopAsking(2).promptFor(2), Kind::none);
  EXPECT_TRUE(swapped.stopAsking(0).promptsDisabled());
  EXPECT_EQ(model::MatchOrientation().swapManually(false, 2).promptFor(2), Kind::none);
}

TEST(MatchStart, ActionAndNextPeriod) {
  using A = model::MatchStartAction;
  const struct {
    int period;
    bool events;
    int status;
    A action;
  } cases[] = {{0, false, 4, A::switchRegimeOnly},
               {0, false, 0, A::startFirstPeriod},
               {2, false, 5, A::resumeFromEvents},
               {0, true, 0, A::resumeFromEvents},
               {1, false, 1, A::switchRegimeOnly}};
  for (const auto& c : cases) {
    EXPECT_EQ(model::matchStartAction(c.period, c.events, c.status), c.action) << c.status;
  }
  EXPECT_EQ(model::toString(A::resumeFromEvents), "MatchStartAction.resumeFromEvents");
  EXPECT_FALSE(model::hasNextPeriodToStart(2, 0, 2));
  EXPECT_TRUE(model::hasNextPeriodToStart(2, 2, 2));
  EXPECT_FALSE(model::hasNextPeriodToStart(0, 0, 0));
  EXPECT_TRUE(model::hasNextPeriodToStart(0, 0, 1));
}

}  // namespace
