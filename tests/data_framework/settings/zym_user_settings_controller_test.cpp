#include "data_framework/settings/zym_user_settings_controller.h"
#include "model/user_settings.h"
#include "tests/data_framework/controllers/controller_fixture.h"

namespace controllertest {
namespace {

using zym::ZymUserSettingsController;

const QString kPosts = QStringLiteral("/Api/UserSettings/Post");

class UserSettingsTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    zym::ZymDataClient::client().registerDataItem(std::make_shared<model::UserSettings>(),
                                                  provider_);
  }

  // A settings controller that has read the records the server holds.
  [[nodiscard]] std::shared_ptr<ZymUserSettingsController> loadedSettings() {
    auto settings =
        make<ZymUserSettingsController>(zym::ZymItemType::of<model::UserSettings>(),
                                        zym::ZymDataControllerOptions{.requestOnInit = false});
    testsupport::runTask(settings->refreshData());
    return settings;
  }

  [[nodiscard]] static bool idle(const ZymUserSettingsController& settings) {
    return !settings.isPostingSettings() && settings.settingsQueue().empty() &&
           settings.recordsInFlight().empty();
  }

  [[nodiscard]] int postCount() const {
    return static_cast<int>(server_.requestsTo(kPosts).size());
  }

  // The "settings" text the server holds under that record name; none when it has no such record.
  [[nodiscard]] std::optional<QString> storedText(const QString& name) const {
    for (const json& record : server_.records("UserSettings")) {
      if (record.value("name", "") == name.toStdString()) {
        return QString::fromStdString(record.value("settings", ""));
      }
    }
    return std::nullopt;
  }
};

TEST_F(UserSettingsTest, FavouritesReachTheServerOnceEachAndANewControllerReadsThemBack) {
  auto settings = loadedSettings();
  settings->addFavoriteId("CtTeam", "t1");
  settings->addFavoriteId("CtTeam", "t1");
  ASSERT_TRUE(testsupport::waitUntil([&] { return idle(*settings); }));
  EXPECT_EQ(postCount(), 1);
  settings->addFavoriteId("CtTeam", "t12");  // contains "t1": still an entry of its own
  settings->addFavoriteId("CtPlayer", "p1");
  ASSERT_TRUE(testsupport::waitUntil([&] { return idle(*settings); }));
  EXPECT_EQ(storedText("_favorites_CtTeam"), QString("t1,t12"));

  auto reread = loadedSettings();
  EXPECT_EQ(reread->favoriteIds("CtTeam"), (QStringList{"t1", "t12"}));
  EXPECT_EQ(reread->favoriteIds("CtPlayer"), QStringList{"p1"});
  EXPECT_EQ(reread->items().size(), 2u);

  reread->removeFavoriteId("CtTeam", "t1");
  reread->removeFavoriteId("CtTeam", "absent");
  ASSERT_TRUE(testsupport::waitUntil([&] { return idle(*reread); }));
  EXPECT_EQ(storedText("_favorites_CtTeam"), QString("t12"));
}

TEST_F(UserSettingsTest, TheHundredAndFirstFavouriteIsRefusedUntilOneIsRemoved) {
  auto settings = loadedSettings();
  for (int n = 0; n < 100; ++n) settings->addFavoriteId("CtTeam", QStringLiteral("f%1").arg(n));
  try {
    settings->addFavoriteId("CtTeam", "f100");
    ADD_FAILURE() << "the 101st favourite was accepted";
  } catch (const zym::ZymFavoritesLimitError& refused) {
    EXPECT_EQ(refused.message(), "Превышено максимальное число элементов в избранном (100)");
  }
  EXPECT_EQ(settings->favoriteIds("CtTeam").size(), 100);
  settings->removeFavoriteId("CtTeam", "f0");
  settings->addFavoriteId("CtTeam", "f100");
  ASSERT_TRUE(testsupport::waitUntil([&] { return idle(*settings); }));
  const QStringList stored = storedText("_favorites_CtTeam").value_or("").split(',');
  EXPECT_EQ(stored.size(), 100);
  EXPECT_EQ(stored.front(), "f1");
  EXPECT_EQ(stored.back(), "f100");
}

TEST_F(UserSettingsTest, RecentsKeepTheTwentyFiveNewestAndTheNewestAgainPostsNothing) {
  auto settings = loadedSettings();
  for (int n = 0; n < 30; ++n) settings->addRecentId("CtTeam", QStringLiteral("r%1").arg(n));
  ASSERT_TRUE(testsupport::waitUntil([&] { return idle(*settings); }));
  const int posts = postCount();
  settings->addRecentId("CtTeam", "r29");
  EXPECT_FALSE(settings->isPostingSettings());
  EXPECT_EQ(postCount(), posts);

  settings->addRecentId("CtTeam", "r10");
  ASSERT_TRUE(testsupport::waitUntil([&] { return idle(*settings); }));
  const QStringList stored = loadedSettings()->recentIds("CtTeam");
  ASSERT_EQ(stored.size(), 25);
  EXPECT_EQ(stored.mid(0, 3), (QStringList{"r10", "r29", "r28"}));
  EXPECT_EQ(stored.back(), "r5");  // r10 moved up: nothing dropped
}

TEST_F(UserSettingsTest, ChangesMadeWhileAPostIsOnTheWireGoOutTogetherInOneFurtherPost) {
  auto settings = loadedSettings();
  server_.neverAnswer(kPosts, 1);
  settings->addFavoriteId("CtTeam", "t1");
  ASSERT_TRUE(testsupport::waitUntil([&] { return server_.heldCount() == 1; }));
  settings->addRecentId("CtTeam", "t1");
  settings->addFavoriteId("CtPlayer", "p1");
  testsupport::runTask(settings->setSettings("layout", json{{"columns", 3}}));
  EXPECT_EQ(postCount(), 1);

  server_.releaseHeld();
  ASSERT_TRUE(testsupport::waitUntil([&] { return idle(*settings); }));
  const auto posts = server_.requestsTo(kPosts);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[1].json().size(), 3u);
  EXPECT_EQ(server_.records("UserSettings").size(), 4u);
}

TEST_F(UserSettingsTest, AFailedPostIsRepeatedWithLaterChangesAndStopsAfterTenFailures) {
  auto settings = loadedSettings();
  server_.failAlways(kPosts, backend::BackendReply::error(500, "down"));
  settings->addFavoriteId("CtTeam", "t1");
  ASSERT_TRUE(testsupport::waitUntil([&] { return settings->failedPostings() == 1; }));
  settings->addRecentId("CtTeam", "t2");  // waits for the repeat

  for (int failures = 1; failures < ZymUserSettingsController::kMaxPostingAttempts; ++failures) {
    ASSERT_EQ(scheduled_.size(), 1u) << failures;
    EXPECT_EQ(scheduled_.front().delay, std::chrono::seconds(1));
    runScheduled();
    ASSERT_TRUE(testsupport::waitUntil([&] { return settings->failedPostings() == failures + 1; }));
  }
  EXPECT_TRUE(scheduled_.empty());
  const auto posts = server_.requestsTo(kPosts);
  ASSERT_EQ(posts.size(), 10u);
  EXPECT_EQ(posts[1].json().size(), 2u);

  // After the tenth failure only a new change starts a posting; it takes everything along.
  server_.clearScripts();
  settings->addFavoriteId("CtPlayer", "p1");
  ASSERT_TRUE(testsupport::waitUntil([&] { return idle(*settings); }));
  EXPECT_EQ(settings->failedPostings(), 0);
  EXPECT_EQ(server_.records("UserSettings").size(), 3u);
}

TEST_F(UserSettingsTest, NamedSettingsRoundTripAndFallBackToTheDefault) {
  server_.putRecord("UserSettings",
                    {{"id", "s-bad"}, {"name", "broken"}, {"settings", "{not json"}});
  auto settings = loadedSettings();
  testsupport::runTask(settings->setSettings("layout", json{{"columns", 3}, {"dense", true}}));
  testsupport::runTask(settings->setSettings("zoom", 2));
  ASSERT_TRUE(testsupport::waitUntil([&] { return idle(*settings); }));

  auto reread = loadedSettings();
  EXPECT_EQ(reread->getSettings("layout", json::object()), (json{{"columns", 3}, {"dense", true}}));
  EXPECT_EQ(reread->getSettings("zoom", 1), json(2));

  struct Case {
    const char* name;
    json defaultValue;
  };
  for (const Case& fallback : {Case{"broken", json::object()},  // no valid JSON
                               Case{"layout", json::array()},   // another kind of value
                               Case{"zoom", json("text")}, Case{"missing", json(7)}}) {
    EXPECT_EQ(reread->getSettings(fallback.name, fallback.defaultValue), fallback.defaultValue)
        << fallback.name;
  }

  // A second value of an existing name updates its record rather than adding one.
  testsupport::runTask(reread->setSettings("zoom", 5));
  ASSERT_TRUE(testsupport::waitUntil([&] { return idle(*reread); }));
  EXPECT_EQ(server_.records("UserSettings").size(), 3u);
  EXPECT_EQ(storedText("zoom"), QString("5"));
}

TEST_F(UserSettingsTest, ControllersKeepTheirFavouritesThroughTheApplicationSettings) {
  auto settings = loadedSettings();
  zym::ZymFavoritesStore::setApplicationStore(settings);
  EXPECT_EQ(ZymUserSettingsController::instance(), settings);
  auto teams = loadedTeams();
  ASSERT_EQ(teams->userSettingsController(), settings);

  teams->toggleFavorite(teams->items()[1]);
  teams->addRecent(teams->items()[2]);
  ASSERT_TRUE(testsupport::waitUntil([&] { return idle(*settings); }));
  EXPECT_EQ(storedText("_favorites_CtTeam"), QString("t2"));
  EXPECT_EQ(storedText("_recent_CtTeam"), QString("t3"));
  zym::ZymFavoritesStore::setApplicationStore(nullptr);
}

}  // namespace
}  // namespace controllertest
