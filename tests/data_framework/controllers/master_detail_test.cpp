#include "controller_fixture.h"

namespace controllertest {
namespace {

using zym::ZymControllerStatus;

class MasterDetailTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    server_.putRecords("CtPlayer", {{{"id", "p1"}, {"name", "Ann"}, {"teamId", "t1"}},
                                    {{"id", "p2"}, {"name", "Bob"}, {"teamId", "t1"}},
                                    {{"id", "p3"}, {"name", "Cid"}, {"teamId", "t2"}}});
  }
};

TEST_F(MasterDetailTest, ADetailReloadsWhenItsMastersSelectionChanges) {
  auto teams = loadedTeams();
  auto players =
      make<PlayersController>(zym::ZymDataControllerOptions{.masterController = teams.get()});

  // Its own request at start: the master has no selection, so nothing is asked.
  testsupport::spinFor(std::chrono::milliseconds(20));
  EXPECT_TRUE(server_.requestsTo("/Api/CtPlayer").empty());
  EXPECT_TRUE(players->items().empty());
  EXPECT_TRUE(players->status().isLoading());

  teams->setSelectedItem(teams->items()[0]);
  ASSERT_TRUE(testsupport::waitUntil([&] { return players->items().size() == 2; }));
  EXPECT_EQ(idsOf(players->items()), (QStringList{"p1", "p2"}));
  EXPECT_TRUE(players->status().isSuccess());

  teams->setSelectedItem(teams->items()[1]);
  ASSERT_TRUE(testsupport::waitUntil([&] { return idsOf(players->items()) == QStringList{"p3"}; }));

  // No selection in the master: the next request empties the list without asking.
  teams->setSelectedItem(nullptr);
  const std::size_t asked = server_.requestsTo("/Api/CtPlayer").size();
  testsupport::runTask(players->requestItems());
  EXPECT_TRUE(players->items().empty());
  EXPECT_EQ(server_.requestsTo("/Api/CtPlayer").size(), asked);
}

TEST_F(MasterDetailTest, ADetailShowsItsMastersStatusUntilTheMasterSucceeds) {
  auto teams = loadedTeams();
  teams->setSelectedItem(teams->items()[0]);
  auto players =
      make<PlayersController>(zym::ZymDataControllerOptions{.masterController = teams.get()});
  ASSERT_TRUE(testsupport::waitUntil([&] { return players->status().isSuccess(); }));

  server_.neverAnswer("/Api/CtTeam", 1);
  auto reloading = teams->refreshData();
  ASSERT_TRUE(testsupport::waitUntil([this] { return server_.heldCount() == 1; }));
  // The master's request start makes the detail publish the master's loading.
  EXPECT_EQ(players->currentStatus(), ZymControllerStatus::loading());
  EXPECT_EQ(players->publishedStatus().value(), ZymControllerStatus::loading());
  EXPECT_EQ(players->status(), ZymControllerStatus::success());

  server_.releaseHeld();
  testsupport::runTask(std::move(reloading));
  EXPECT_EQ(players->publishedStatus().value(), ZymControllerStatus::success());

  teams->setStatus(ZymControllerStatus::error("offline"));
  EXPECT_EQ(players->currentStatus(), ZymControllerStatus::error("offline"));
}

}  // namespace
}  // namespace controllertest
