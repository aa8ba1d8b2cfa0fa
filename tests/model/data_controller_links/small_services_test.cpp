// File addresses, the social sign-in analytics memory, the social-network switch, series
// matches and the refresh of cached records after a language change.
#include "model/data_controller/small_services.h"
#include "backend/local_backend.h"
#include "data_framework/records/zym_data_client.h"
#include "model/data_controller/cached_data_refresh.h"
#include "model/data_controller/series_matches.h"
#include "model/team_item.h"
#include "model/user_settings.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

namespace linkstest {
namespace {

TEST(FilePath, Addresses) {
  const QString server = QStringLiteral("https://s.zelvaro.app/");
  const struct {
    const char* path;
    const char* bucket;
    const char* address;
  } cases[] = {
      {"", "b", ""},
      {"photos/a b.jpg", "teams",
       "https://s.zelvaro.app/Api/GetStream?path=photos%2Fa%20b.jpg&bucketName=teams"},
      {"photos/a.jpg", "", "https://s.zelvaro.app/Api/GetStream?path=photos%2Fa.jpg"},
      {"x&bucketName=other#y", "",
       "https://s.zelvaro.app/Api/GetStream?path=x%26bucketName%3Dother%23y"},
      {"https://cdn.example.org/a.jpg#frag", "b", "https://cdn.example.org/a.jpg"},
      {"HTTP://cdn.example.org/a.jpg", "", "HTTP://cdn.example.org/a.jpg"},
      {"/Api/GetStream?path=abc#x", "", "https://s.zelvaro.app/Api/GetStream?path=abc"},
      // Contains "http" but is no web address: a stored path like any other.
      {"folder/http-logo.png", "",
       "https://s.zelvaro.app/Api/GetStream?path=folder%2Fhttp-logo.png"},
      {"javascript:alert(1)//http", "",
       "https://s.zelvaro.app/Api/GetStream?path=javascript%3Aalert%281%29%2F%2Fhttp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(
        model::getFilePath(QString::fromLatin1(c.path), server, QString::fromLatin1(c.bucket)),
        QString::fromLatin1(c.address));
  }
}

TEST(ForbiddenSocials, ByCountry) {
  EXPECT_TRUE(model::forbiddenSocials(QStringLiteral("RU"), QStringLiteral("TH")));
  EXPECT_TRUE(model::forbiddenSocials(QString(), QStringLiteral("RU")));
  EXPECT_FALSE(model::forbiddenSocials(QStringLiteral("MY"), QString()));
  EXPECT_FALSE(model::forbiddenSocials(QString(), QString()));
}

TEST(AnalyticsSocialLogin, ReportsAnAttemptAtMostTenMinutesOld) {
  std::int64_t now = 5'000'000'000;
  QStringList tracked;
  model::AnalyticsSocialLogin analytics([&] { return now; },
                                        [&](const QString& method) { tracked << method; });
  analytics.markAttempt(QStringLiteral("vk"));
  now += model::AnalyticsSocialLogin::kMaxAgeUs;
  analytics.trackIfPending();
  EXPECT_EQ(tracked, QStringList{QStringLiteral("vk")});
  analytics.trackIfPending();  // consumed
  EXPECT_EQ(tracked.size(), 1);

  analytics.markAttempt(QStringLiteral("google"));
  now += model::AnalyticsSocialLogin::kMaxAgeUs + 60'000'000;
  analytics.trackIfPending();
  EXPECT_EQ(tracked.size(), 1);

  analytics.markAttempt(std::nullopt);
  EXPECT_EQ(analytics.consumeAttempt(), std::nullopt);
  analytics.markAttempt(QStringLiteral("vk"));
  analytics.trackSucceeded(QStringLiteral("google"));
  EXPECT_EQ(tracked.last(), QStringLiteral("google"));
  EXPECT_EQ(analytics.consumeAttempt(), std::nullopt);
}

TEST(SeriesMatches, PicksTheServerFunctionBySeriesKind) {
  const auto current = [](const QString& owner) { return QStringLiteral("current:") + owner; };
  const auto max = [](const QString& owner) { return QStringLiteral("max:") + owner; };
  EXPECT_EQ(model::getMatchesInSeriesNew(current, max, model::MaxOrCurrentSeriesType::current,
                                         QStringLiteral("t1")),
            QStringLiteral("current:t1"));
  EXPECT_EQ(model::getMatchesInSeriesNew(current, max, model::MaxOrCurrentSeriesType::max,
                                         QStringLiteral("t1")),
            QStringLiteral("max:t1"));
  EXPECT_THROW(
      (void)model::getMatchesInSeriesNew(
          current, max, static_cast<model::MaxOrCurrentSeriesType>(7), QStringLiteral("t1")),
      std::invalid_argument);
}

class CachedDataRefresh : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start());
    provider_ = testsupport::providerFor(server_);
    testsupport::registerTypes<model::TeamItem, model::UserSettings>(provider_, server_);
  }
  void TearDown() override { server_.stop(); }

  testsupport::ScopedDataContext dataContext_;
  backend::LocalBackend server_;
  std::shared_ptr<zym::ZymDataProvider> provider_;
};

TEST_F(CachedDataRefresh, ReReadsCachedRecordsButNoSettings) {
  const QString teamId = QStringLiteral("d0000000-0000-4000-8000-000000000001");
  const QString settingsId = QStringLiteral("d0000000-0000-4000-8000-000000000002");
  server_.putRecord("TeamItem", {{"id", teamId.toStdString()}, {"name", "Reds"}});
  server_.putRecord("UserSettings", {{"id", settingsId.toStdString()}});
  auto team = std::make_shared<model::TeamItem>();
  team->setId(teamId);
  ASSERT_TRUE(testsupport::runTask(team->getById()));
  auto settings = std::make_shared<model::UserSettings>();
  settings->setId(settingsId);
  ASSERT_TRUE(testsupport::runTask(settings->getById()));
  const auto cached = zym::ZymDataClient::client().getItemsFromCacheTyped<model::TeamItem>(teamId);
  ASSERT_TRUE(cached);
  const auto settingsReads = server_.requestsTo(QStringLiteral("/Api/UserSettings")).size();

  server_.putRecord("TeamItem", {{"id", teamId.toStdString()}, {"name", "Rouges"}});
  testsupport::runTask(model::refreshLocalizedCachedData());

  EXPECT_EQ(cached->name(), QStringLiteral("Rouges"));
  EXPECT_EQ(server_.requestsTo(QStringLiteral("/Api/UserSettings")).size(), settingsReads);
}

TEST_F(CachedDataRefresh, NothingCachedNothingRead) {
  EXPECT_EQ(testsupport::runTask(model::refreshCachedDataByType(QStringLiteral("TeamItem"))), 0);
  EXPECT_TRUE(server_.requestsTo(QStringLiteral("/Api/TeamItem")).empty());
  // An unknown type is logged, never thrown.
  EXPECT_EQ(testsupport::runTask(model::refreshCachedDataByType(QStringLiteral("Nope"))), 0);
  server_.stop();
}

}  // namespace
}  // namespace linkstest
