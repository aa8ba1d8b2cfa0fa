#include "controller_fixture.h"

#include "data_framework/controllers/zym_memory_favorites_store.h"

namespace controllertest {
namespace {

class FavoritesTest : public ControllerTest {
 protected:
  // A detached record of CtTeam with this id (not in the list, not cached).
  [[nodiscard]] static zym::ZymDataItemPtr team(const QString& id) {
    auto record = std::make_shared<CtTeam>();
    record->setId(id);
    return record;
  }

  std::shared_ptr<zym::ZymMemoryFavoritesStore> store_ =
      std::make_shared<zym::ZymMemoryFavoritesStore>();
};

TEST_F(FavoritesTest, ToggleAddsAndRemovesAndTheStoreRefusesTheHundredAndFirst) {
  zym::ZymFavoritesStore::setApplicationStore(store_);
  auto teams = loadedTeams();  // takes the application's store when it starts
  ASSERT_EQ(teams->userSettingsController(), store_);

  teams->toggleFavorite(teams->items()[0]);
  teams->toggleFavorite(teams->items()[1]);
  teams->toggleFavorite(teams->items()[0]);
  EXPECT_EQ(idsOf(teams->favorites()), QStringList{"t2"});
  EXPECT_EQ(store_->favoriteIds("CtTeam"), QStringList{"t2"});

  for (int n = 1; n < zym::ZymFavoritesStore::kMaxFavorites; ++n) {
    teams->toggleFavorite(team(QStringLiteral("f%1").arg(n)));
  }
  ASSERT_EQ(store_->favoriteIds("CtTeam").size(), 100);
  try {
    teams->toggleFavorite(team("f100"));
    ADD_FAILURE() << "the 101st favourite was accepted";
  } catch (const zym::ZymFavoritesLimitError& refused) {
    EXPECT_EQ(refused.message(), "Превышено максимальное число элементов в избранном (100)");
  }
  EXPECT_EQ(store_->favoriteIds("CtTeam").size(), 100);
  EXPECT_EQ(teams->favorites().size(), 101u);  // the controller's own list keeps it
}

TEST_F(FavoritesTest, RecentsPutTheLatestFirstAndKeepTwentyFive) {
  auto teams = make<TeamsController>(zym::ZymDataControllerOptions{.requestOnInit = false});
  teams->addRecent(team("r0"));
  EXPECT_TRUE(teams->recents().empty());  // no store: nothing kept

  teams->setUserSettingsController(store_);
  for (int n = 0; n < 26; ++n) teams->addRecent(team(QStringLiteral("r%1").arg(n)));
  teams->addRecent(team("r10"));

  const QStringList recents = idsOf(teams->recents());
  ASSERT_EQ(recents.size(), 25);
  EXPECT_EQ(recents.front(), "r10");
  EXPECT_EQ(recents.count("r10"), 1);
  EXPECT_EQ(recents[1], "r25");
  EXPECT_FALSE(recents.contains("r0"));  // the oldest went
  EXPECT_EQ(store_->recentIds("CtTeam"), recents);
}

TEST_F(FavoritesTest, StoredIdsResolveFromTheListOrTheServerAndGoneOnesAreForgotten) {
  store_->storeFavoriteIds("CtTeam", {"t2", "gone", "t3"});
  store_->storeRecentIds("CtTeam", {"t1"});
  auto teams = make<TeamsController>(zym::ZymDataControllerOptions{.requestOnInit = false});
  teams->setUserSettingsController(store_);

  testsupport::runTask(teams->refreshData(namesFilter({"Reds", "Blues"})));

  ASSERT_EQ(idsOf(teams->favorites()), (QStringList{"t2", "t3"}));
  EXPECT_EQ(teams->favorites()[0], teams->items()[1]);  // the list's own record
  EXPECT_EQ(store_->favoriteIds("CtTeam"), (QStringList{"t2", "t3"}));
  EXPECT_EQ(idsOf(teams->recents()), QStringList{"t1"});
  // One read for the favourites missing from the list; none for the recents.
  EXPECT_EQ(server_.requestsTo("/Api/CtTeam").size(), 2u);

  testsupport::runTask(teams->refreshData());
  EXPECT_EQ(teams->favorites().size(), 2u);  // loaded once
}

TEST_F(FavoritesTest, AFailedFavouritesReadDoesNotHoldTheListBack) {
  store_->storeFavoriteIds("CtTeam", {"t3"});
  auto teams = make<TeamsController>(zym::ZymDataControllerOptions{.requestOnInit = false});
  teams->setUserSettingsController(store_);
  // The list read passes, the favourites read after it fails.
  server_.script("/Api/CtTeam", {.times = 1});
  server_.failTimes("/Api/CtTeam", 1, backend::BackendReply::error(400, "Bad"));

  testsupport::runTask(teams->refreshData(namesFilter({"Reds"})));

  EXPECT_EQ(idsOf(teams->items()), QStringList{"t1"});
  EXPECT_EQ(teams->publishedStatus().value(), zym::ZymControllerStatus::success());
  EXPECT_FALSE(teams->favoritesLoaded());
}

}  // namespace
}  // namespace controllertest
