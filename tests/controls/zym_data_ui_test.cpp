#include "controls/zym_data_ui.h"

#include "backend/local_backend.h"
#include "data_framework/controllers/zym_data_controller.h"
#include "data_framework/controllers/zym_memory_favorites_store.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_field_usage.h"
#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_retry.h"
#include "data_framework/transport/zym_server_params.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"
#include "tests/support/test_records.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace zym {
namespace {

using json = nlohmann::ordered_json;

using testrecords::City;

class TeamList final : public ZymDataUI<ZymDataController<City>> {
 public:
  explicit TeamList(std::optional<ZymDataControllerMode> mode = std::nullopt)
      : ZymDataUI({.requestOnInit = false, .controllerMode = mode}) {
    setUserSettingsController(std::make_shared<ZymMemoryFavoritesStore>());
  }

  // A list as if earlier pages had been read.
  using ZymBaseController::setItems;
};

constexpr auto kTeams = "/Api/City";

[[nodiscard]] QCoro::Task<> loadNextThenMark(TeamList* list, std::shared_ptr<bool> done) {
  co_await list->loadNext();
  *done = true;
}

class ZymDataUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZymRetryClock::install(&testsupport::noWait, [] { return 0.5; });
    ASSERT_TRUE(server_.start());
    provider_ = testsupport::providerFor(server_);
    testsupport::registerTypes<City>(provider_, server_);
    std::vector<json> teams;
    for (int i = 0; i < 60; ++i) {
      teams.push_back({{"id", QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()},
                       {"name", "team"}});
    }
    server_.putRecords("City", teams);
  }

  void TearDown() override { server_.stop(); }

  // Top and Count of each read of the teams, as the server received them.
  [[nodiscard]] std::vector<std::pair<int, int>> pagesAsked() const {
    std::vector<std::pair<int, int>> pages;
    for (const backend::ReceivedRequest& request : server_.requestsTo(kTeams)) {
      const json body = request.json();
      const auto number = [&body](const char* key) {
        return body.contains(key) ? std::stoi(body[key].get<std::string>()) : 0;
      };
      pages.emplace_back(number("Top"), number("Count"));
    }
    return pages;
  }

  [[nodiscard]] static QStringList ids(const ZymRecordList& items) {
    QStringList result;
    for (const auto& item : items) {
      result.append(item->id());
    }
    return result;
  }

  testsupport::ScopedDataContext dataContext_;
  backend::LocalBackend server_;
  std::shared_ptr<ZymDataProvider> provider_;
};

TEST_F(ZymDataUITest, SortingPutsTheGroupAndExtraKeysBeforeTheControllersOwn) {
  struct Case {
    const char* name;
    std::optional<QString> group;
    std::optional<ZymSortingDirection> direction;
    std::optional<std::vector<ZymSortingParam>> extra;
    QString own;
    QString expected;
  };
  const auto descending = ZymSortingDirection::descending;
  const Case cases[] = {
      {"nothing", std::nullopt, std::nullopt, std::nullopt, "", ""},
      {"own only", std::nullopt, std::nullopt, std::nullopt, "name+", "name+"},
      {"group over own", QStringLiteral("date"), descending, std::nullopt, "name+", "date-,name+"},
      {"empty group", QString(), descending, std::nullopt, "name+", "name+"},
      {"group and extra", QStringLiteral("tournamentId"), std::nullopt,
       std::vector<ZymSortingParam>{{"tournamentId", descending}}, "",
       "tournamentId+,tournamentId-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TeamList list;
    list.setGroupFieldName(c.group);
    list.setGroupFieldDirection(c.direction);
    list.setExtraSortingParams(c.extra);
    ZymSorting own;
    own.addStringParams(c.own);
    list.setSorting(own);
    const ZymDataRequestParams params = list.getRequestFilter();
    EXPECT_EQ(params.sorting(), std::optional<QString>(c.expected));
    EXPECT_EQ(params.count(), 25);
  }
}

TEST_F(ZymDataUITest, PagesFollowTheFirstUntilTheServersTotalIsListed) {
  TeamList list;
  list.setPageSize(20);
  int notified = 0;
  list.notifyEvent().subscribe([&] { ++notified; });

  testsupport::runTask(list.refreshData());
  EXPECT_EQ(list.items().size(), 20u);
  EXPECT_EQ(list.totalCount(), 60);

  testsupport::runTask(list.loadNext());
  testsupport::runTask(list.loadNext());
  EXPECT_EQ(list.items().size(), 60u);
  EXPECT_EQ(ids(list.items()).first(), QStringLiteral("t00"));
  EXPECT_EQ(ids(list.items()).last(), QStringLiteral("t59"));
  EXPECT_EQ(ids(list.items()).removeDuplicates(), 0);

  notified = 0;
  testsupport::runTask(list.loadNext());  // all listed: nothing asked, views rebuilt anyway
  EXPECT_GT(notified, 0);
  EXPECT_EQ(pagesAsked(), (std::vector<std::pair<int, int>>{{0, 20}, {20, 20}, {40, 20}}));
  EXPECT_EQ(list.totalCount(), 60);
  EXPECT_TRUE(list.status().isSuccess());
}

TEST_F(ZymDataUITest, WithoutATotalPagesAreAskedUpToAThousandItems) {
  struct Case {
    int listed;
    std::size_t requests;
  };
  for (const Case c : {Case{999, 1u}, Case{1000, 0u}}) {
    SCOPED_TRACE(c.listed);
    server_.clearRequestLog();
    TeamList list;
    ZymRecordList items;
    for (int i = 0; i < c.listed; ++i) {
      items.push_back(std::make_shared<City>());
    }
    list.setItems(items);
    ASSERT_FALSE(list.totalCount().has_value());
    testsupport::runTask(list.loadNext());
    EXPECT_EQ(server_.requestsTo(kTeams).size(), c.requests);
  }
}

TEST_F(ZymDataUITest, AFailedPageAppendsNothingAndPassesTheFailureOn) {
  TeamList list;
  testsupport::runTask(list.refreshData());
  server_.failAlways(kTeams, backend::BackendReply::error(400, QStringLiteral("bad page")));
  EXPECT_THROW(testsupport::runTask(list.loadNext()), ZymApiException);
  EXPECT_EQ(list.items().size(), 25u);
  EXPECT_EQ(list.totalCount(), 60);
  EXPECT_TRUE(list.status().isSuccess());
}

// Views see loading while a page is read, and success once it is in (or the effective status
// again when the read failed), whatever the page brought.
TEST_F(ZymDataUITest, EachPageLoadPublishesLoadingThenItsOutcome) {
  struct Case {
    const char* name;
    int pageSize;
    bool pageFails;
    std::size_t listedAfter;
  };
  const Case cases[] = {
      {"page appended", 25, false, 50},
      {"everything listed, nothing asked", 60, false, 60},
      {"page read fails", 25, true, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.clearScripts();
    TeamList list;
    list.setPageSize(c.pageSize);
    testsupport::runTask(list.refreshData());
    const std::size_t listedBefore = list.items().size();
    if (c.pageFails) {
      server_.failAlways(kTeams, backend::BackendReply::error(400, QStringLiteral("bad page")));
    }

    struct Seen {
      ZymStatusKind kind;
      std::size_t listed;
    };
    std::vector<Seen> seen;
    QObject context;
    list.publishedStatus().subscribe(&context, [&](const ZymControllerStatus& status) {
      seen.push_back({status.kind(), list.items().size()});
    });
    bool failed = false;
    try {
      testsupport::runTask(list.loadNext());
    } catch (const ZymApiException&) {
      failed = true;
    }

    EXPECT_EQ(failed, c.pageFails);
    EXPECT_EQ(list.items().size(), c.listedAfter);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front().kind, ZymStatusKind::loading);
    EXPECT_EQ(seen.front().listed, listedBefore);
    EXPECT_EQ(seen.back().kind, ZymStatusKind::success);
    EXPECT_EQ(seen.back().listed, c.listedAfter);
    EXPECT_TRUE(list.status().isSuccess());  // the own status is not touched
  }
}

TEST_F(ZymDataUITest, ALocalListHasNoFurtherPages) {
  TeamList list(localDataControllerMode);
  testsupport::runTask(list.loadNext());
  EXPECT_TRUE(list.items().empty());
  EXPECT_TRUE(server_.requestsTo(kTeams).empty());
}

TEST_F(ZymDataUITest, APageOvertakenByARefreshIsDropped) {
  TeamList list;
  testsupport::runTask(list.refreshData());
  testsupport::runTask(list.loadNext());
  ASSERT_EQ(list.items().size(), 50u);

  server_.neverAnswer(kTeams, 1);
  auto done = std::make_shared<bool>(false);
  auto running = loadNextThenMark(&list, done);
  ASSERT_TRUE(testsupport::waitUntil([&] { return server_.heldCount() == 1; }));

  testsupport::runTask(list.refreshData());
  ASSERT_EQ(list.items().size(), 25u);
  server_.releaseHeld();
  ASSERT_TRUE(testsupport::waitUntil([&] { return *done; }));
  EXPECT_EQ(list.items().size(), 25u);
  EXPECT_EQ(ids(list.items()).removeDuplicates(), 0);
}

TEST_F(ZymDataUITest, RefreshStartsANewScrollCycleAtTheTop) {
  TeamList list;
  ZymLoadingScrollController& scroll = list.scrollController();
  EXPECT_EQ(&list.scrollController(), &scroll);
  scroll.setSavedOffset(800);
  scroll.stopUpdate();
  testsupport::runTask(list.refreshData());
  EXPECT_EQ(scroll.savedOffset(), 0.0);
  EXPECT_EQ(scroll.status(), ZymLoadingScrollStatus::init);
}

TEST_F(ZymDataUITest, ScrollingNearTheEndAppendsTheNextPage) {
  TeamList list;
  testsupport::runTask(list.refreshData());
  QAbstractScrollArea area;
  area.verticalScrollBar()->setRange(0, 1000);
  list.scrollController().attach(&area);
  area.verticalScrollBar()->setValue(950);
  ASSERT_TRUE(testsupport::waitUntil([&] { return list.items().size() == 50u; }));
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return list.scrollController().status() == ZymLoadingScrollStatus::success; }));
  EXPECT_EQ(pagesAsked().back(), (std::pair<int, int>{25, 25}));
}

}  // namespace
}  // namespace zym
