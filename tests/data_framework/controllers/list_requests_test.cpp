#include "controller_fixture.h"

#include "data_framework/transport/zym_cancel_token.h"

namespace controllertest {
namespace {

using zym::ZymControllerStatus;

TEST_F(ControllerTest, ASupersededListRequestNeverChangesTheList) {
  auto teams = make<TeamsController>(zym::ZymDataControllerOptions{.requestOnInit = false});
  int notifications = 0;
  teams->notifyEvent().subscribe([&notifications] { ++notifications; });

  server_.neverAnswer("/Api/CtTeam", 1);
  auto older = teams->refreshData(namesFilter({"Reds"}));
  ASSERT_TRUE(testsupport::waitUntil([this] { return server_.heldCount() == 1; }));
  testsupport::runTask(teams->refreshData(namesFilter({"Blues", "Greens"})));
  EXPECT_EQ(idsOf(teams->items()), (QStringList{"t2", "t3"}));
  const int notificationsAfterNewer = notifications;

  server_.releaseHeld();
  testsupport::runTask(std::move(older));  // ends normally

  EXPECT_EQ(server_.requestsTo("/Api/CtTeam").size(), 2u);
  EXPECT_EQ(idsOf(teams->items()), (QStringList{"t2", "t3"}));
  EXPECT_EQ(teams->status(), ZymControllerStatus::success());
  EXPECT_EQ(notifications, notificationsAfterNewer);
}

TEST_F(ControllerTest, EachListRequestSetsAndPublishesTheStatus) {
  struct Case {
    const char* title;
    std::function<void(backend::LocalBackend&)> arrange;
    ZymControllerStatus expected;
    QStringList ids;
  };
  const Case cases[] = {
      {"records",
       [](backend::LocalBackend&) {},
       ZymControllerStatus::success(),
       {"t1", "t2", "t3"}},
      {"no records",
       [](backend::LocalBackend& server) { server.clearRecords(); },
       ZymControllerStatus::success(),
       {}},
      {"refused",
       [](backend::LocalBackend& server) {
         server.failTimes("/Api/CtTeam", 1, backend::BackendReply::error(400, "Bad filter"));
       },
       ZymControllerStatus::error("400 ||| Bad filter"),
       {}},
      {"server failure",
       [](backend::LocalBackend& server) {
         server.failTimes("/Api/CtTeam", 1, backend::BackendReply::error(500, "Boom"));
       },
       ZymControllerStatus::error("500 ||| Boom"),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto teams = make<TeamsController>(zym::ZymDataControllerOptions{.requestOnInit = false});
    EXPECT_TRUE(teams->requestPending());
    c.arrange(server_);
    bool failed = false;
    try {
      testsupport::runTask(teams->refreshData());
    } catch (const zym::ZymApiException&) {
      failed = true;
    }
    EXPECT_EQ(failed, c.expected.isError());
    EXPECT_EQ(teams->status(), c.expected);
    EXPECT_EQ(teams->publishedStatus().value(), c.expected);
    EXPECT_EQ(idsOf(teams->items()), c.ids);
    EXPECT_FALSE(teams->requestPending());
    teams->close();
    EXPECT_EQ(teams->status(), ZymControllerStatus::empty());
  }
}

TEST_F(ControllerTest, ACancelledRefreshPutsTheStatusBack) {
  auto teams = loadedTeams();
  server_.neverAnswer("/Api/CtTeam", 1);
  const auto token = zym::ZymCancelToken::create();
  auto refresh =
      zym::ZymCancelToken::runScoped<void>(token, [&teams] { return teams->refreshData(); });
  ASSERT_TRUE(testsupport::waitUntil([this] { return server_.heldCount() == 1; }));
  EXPECT_TRUE(teams->publishedStatus().value().isLoading());

  token->cancel();
  EXPECT_THROW(testsupport::runTask(std::move(refresh)), zym::ZymOperationCancelled);
  EXPECT_EQ(teams->status(), ZymControllerStatus::success());
  EXPECT_EQ(teams->publishedStatus().value(), ZymControllerStatus::success());
  EXPECT_EQ(idsOf(teams->items()), (QStringList{"t1", "t2", "t3"}));
}

TEST_F(ControllerTest, ARequestThatResumesAfterItsControllerClosedDoesNothing) {
  auto teams = make<TeamsController>(zym::ZymDataControllerOptions{.requestOnInit = false});
  const std::weak_ptr<TeamsController> watch = teams;
  int notifications = 0;
  teams->notifyEvent().subscribe([&notifications] { ++notifications; });
  server_.neverAnswer("/Api/CtTeam", 1);
  auto refresh = teams->refreshData();
  ASSERT_TRUE(testsupport::waitUntil([this] { return server_.heldCount() == 1; }));
  const int notificationsBeforeClose = notifications;

  teams->close();
  server_.releaseHeld();
  testsupport::runTask(std::move(refresh));

  EXPECT_TRUE(teams->items().empty());
  EXPECT_EQ(teams->status(), ZymControllerStatus::empty());
  EXPECT_EQ(notifications, notificationsBeforeClose);
  teams.reset();
  EXPECT_TRUE(watch.expired());  // the request let go of it
}

// The request layer asks the controller before each repeat; a closed one says no. A 409 that
// names its retry time may be repeated; 400 and 401 never are.
TEST_F(ControllerTest, RequestsRepeatOnlyWhatMayBeRepeatedAndOnlyWhileTheControllerIsOpen) {
  struct Case {
    const char* title;
    backend::BackendReply reply;
    bool autoRepeat;
    bool closeWhileWaiting;
    std::size_t requests;
  };
  const Case cases[] = {
      {"conflict repeated", backend::BackendReply::conflict("Busy", {}, 5.0), true, false, 4},
      {"closed controller stops", backend::BackendReply::conflict("Busy", {}, 5.0), true, true, 2},
      {"repeats off", backend::BackendReply::conflict("Busy", {}, 5.0), false, false, 1},
      {"bad request never repeated", backend::BackendReply::error(400, "Bad"), true, false, 1},
      {"unauthorised never repeated", backend::BackendReply::unauthorized(), true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    server_.clearRequestLog();
    server_.clearScripts();
    server_.failAlways("/Api/CtTeam", c.reply);
    auto teams = make<TeamsController>(zym::ZymDataControllerOptions{
        .requestOnInit = false, .autoRepeat = c.autoRepeat, .autoRepeatCount = 4});
    static TeamsController* closing = nullptr;
    closing = c.closeWhileWaiting ? teams.get() : nullptr;
    zym::ZymRetryClock::install(
        [](std::chrono::milliseconds delay) {
          if (closing) closing->close();
          return testsupport::noWait(delay);
        },
        [] { return 0.5; });

    EXPECT_THROW(testsupport::runTask(teams->refreshData()), zym::ZymApiException);
    EXPECT_EQ(server_.requestsTo("/Api/CtTeam").size(), c.requests);
    closing = nullptr;
  }
}

TEST_F(ControllerTest, TheSearchTextAsksForEveryWordInSomeTextField) {
  auto teams = make<TeamsController>(zym::ZymDataControllerOptions{.requestOnInit = false});
  teams->controllerFilter().setSearchString(QStringLiteral("e  ds"));
  EXPECT_TRUE(teams->getRequestFilter().compare().isEmpty());  // not allowed yet

  teams->controllerFilter().setAllowed(true);
  zym::ZymSorting byName;
  byName.add(QStringLiteral("name"), zym::ZymSortingDirection::descending);
  teams->setSorting(byName);
  testsupport::runTask(teams->refreshData());

  EXPECT_EQ(idsOf(teams->items()), QStringList{"t1"});  // only "Reds" holds both words
  const json body = server_.requestsTo("/Api/CtTeam").back().json();
  const json search = body["Compare"]["ParamList"][0];
  EXPECT_EQ(search["Name"], "SearchStringComparison");
  const json words = search["Value"]["ParamList"];
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[1]["Value"]["LogicalOperator"], 2);
  EXPECT_EQ(words[1]["Value"]["ParamList"][0],
            (json{{"Name", "name"}, {"ComparisonOperator", 10}, {"Value", "ds"}}));
  EXPECT_EQ(body["Sorting"], "\"name-\"");
}

}  // namespace
}  // namespace controllertest
