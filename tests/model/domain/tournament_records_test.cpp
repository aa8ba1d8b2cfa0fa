// Saved rule changes, the one-at-a-time tournament picker, and the tournament reads that ask
// the server: the main event's roster flag and the team count.
#include "model/tournament_records.h"
#include "backend/local_backend.h"
#include "model/enums/enum_registration.h"
#include "model/generated/register_all_record_types.h"
#include "model/rule_set_item.h"
#include "model/tournament.h"
#include "model/tournament_team.h"
#include "tests/model/domain/rules_records.h"
#include "tests/model/generated/served_model.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"

namespace {

using rulestest::cached;

class TournamentRecords : public modeltest::RegisteredModel {};

TEST_F(TournamentRecords, ARuleChangeComparesTheValuesBeforeAndAfter) {
  auto saved = cached<model::RuleSetItem>("r-1");
  saved->setName("League rules");
  saved->setTotalPeriods(2);
  saved->setPeriodDuration(30);
  const model::RuleValues before = model::ruleSetValues(*saved);
  EXPECT_FALSE(before.contains("id"));
  EXPECT_FALSE(before.contains("name"));
  EXPECT_FALSE(before.contains("userId"));
  EXPECT_EQ(before.value("periodDuration").toInt(), 30);
  EXPECT_TRUE(before.contains("enableFouls"));  // unset fields give their defaults

  const model::TournamentRuleChange unchanged(before, *saved, "t-1", "Cup 2024");
  EXPECT_FALSE(unchanged.changed());
  saved->setPeriodDuration(25);
  const model::TournamentRuleChange changed(before, *saved, "t-1", "Cup 2024");
  EXPECT_TRUE(changed.changed());
  EXPECT_EQ(changed.after().value("periodDuration").toInt(), 25);
  saved->setPeriodDuration(20);  // the change keeps its own copy
  EXPECT_EQ(changed.saved()->periodDuration(), 25);

  const auto copy = changed.createCopy();
  EXPECT_NE(copy->id(), "r-1");
  EXPECT_FALSE(copy->isEmpty());
  EXPECT_EQ(copy->periodDuration(), 25);

  saved->fieldValues().markUnrequested("enableFouls");
  EXPECT_FALSE(model::ruleSetValues(*saved).contains("enableFouls"));
}

TEST_F(TournamentRecords, OnlyOnePickerIsOpenAtATime) {
  model::TournamentFamilySelection selection;
  auto chosen = cached<model::Tournament>("child");
  bool secondAsked = false;
  const auto picker =
      [&](std::shared_ptr<model::Tournament>) -> QCoro::Task<std::shared_ptr<model::Tournament>> {
    EXPECT_TRUE(selection.busy());
    // A second pick while this one is open gets none without asking.
    auto second = testsupport::runTask(selection.select(
        [&](std::shared_ptr<model::Tournament>) -> QCoro::Task<std::shared_ptr<model::Tournament>> {
          secondAsked = true;
          co_return std::shared_ptr<model::Tournament>();
        },
        chosen));
    EXPECT_EQ(second, nullptr);
    co_return std::shared_ptr<model::Tournament>(chosen);  // a copy: QCoro moves what it returns
  };
  EXPECT_EQ(testsupport::runTask(selection.select(picker, cached<model::Tournament>("main"))),
            chosen);
  EXPECT_FALSE(secondAsked);
  EXPECT_FALSE(selection.busy());

  const auto failing =
      [](std::shared_ptr<model::Tournament>) -> QCoro::Task<std::shared_ptr<model::Tournament>> {
    throw std::runtime_error("sheet gone");
    co_return std::shared_ptr<model::Tournament>();
  };
  EXPECT_THROW(testsupport::runTask(selection.select(failing, chosen)), std::runtime_error);
  EXPECT_FALSE(selection.busy());
}

class TournamentServerReads : public modeltest::ServedModel {};

TEST_F(TournamentServerReads, TheTeamCountIsTheServersTotal) {
  for (const char* tournamentId : {"t-1", "t-1", "t-1", "t-2"}) {
    auto team = std::make_shared<model::TournamentTeam>();
    team->newRecord();
    team->setTournamentId(tournamentId);
    testsupport::runTask(team->post());
  }
  auto tournament = std::make_shared<model::Tournament>();
  tournament->setId("t-1");
  EXPECT_EQ(testsupport::runTask(tournament->getTeamsCount()), 3);
  tournament->setId("t-3");
  EXPECT_EQ(testsupport::runTask(tournament->getTeamsCount()), 0);
}

TEST_F(TournamentServerReads, AnUncachedMainEventIsReadForItsRosterFlag) {
  auto main = std::make_shared<model::Tournament>();
  main->newRecord();
  main->setHideRostersDuringRegistration(true);
  testsupport::runTask(main->post());
  const QString mainId = main->id();

  auto child = std::make_shared<model::Tournament>();
  child->setId("child");
  child->setHideRostersDuringRegistration(false);
  EXPECT_FALSE(testsupport::runTask(child->hideRostersDuringRegistrationEffectiveAsync()));
  child->setMainTournamentId("00000000-0000-0000-0000-000000000000");
  EXPECT_FALSE(testsupport::runTask(child->hideRostersDuringRegistrationEffectiveAsync()));
  child->setMainTournamentId(mainId);
  EXPECT_TRUE(testsupport::runTask(child->hideRostersDuringRegistrationEffectiveAsync()));
  child->setMainTournamentId("5f0c2a9e-1d3b-4e7a-8c6f-000000000404");  // on no server
  EXPECT_FALSE(testsupport::runTask(child->hideRostersDuringRegistrationEffectiveAsync()));
}

}  // namespace
