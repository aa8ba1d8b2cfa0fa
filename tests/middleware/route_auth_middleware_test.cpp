// The route guard over the first location, links opened while the start-up loads (against a
// central controller started on a local back-end), access-granting links and the tournament
// types.
#include "middleware/route_auth_middleware.h"

#include "backend/local_backend.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/requests/zym_local_db_access.h"
#include "data_framework/requests/zym_request_persistence.h"
#include "data_framework/transport/zym_request_outcome.h"
#include "data_framework/transport/zym_server_params.h"
#include "model/data_controller/data_controller.h"
#include "model/data_controller/pending_start_link.h"
#include "model/data_controller/type_registration.h"
#include "model/tournament.h"
#include "model/tournament_stage.h"
#include "navigation/browser_route_exit_guard.h"
#include "observability/boot_stages.h"
#include "platform/credentials/credential_store.h"
#include "platform/credentials/memory_credential_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/route.h"
#include "platform/runtime/debug_print.h"
#include "service/offline_start.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using middleware::RouteAuthMiddleware;
using model::EDeepLinkMode;
using model::PendingStartLink;
using namespace std::chrono_literals;

constexpr const char* kGuid = "3f1a9d52-0000-4000-8000-000000000001";
constexpr const char* kOtherGuid = "3f1a9d52-0000-4000-8000-000000000002";

// A location as the route manager decodes it for a page named by its path.
routing::Route routeTo(const QString& location, const QString& name = {}) {
  routing::Route route;
  route.location = location;
  const QString path = location.section(QLatin1Char('?'), 0, 0);
  route.path = path;
  route.name = name.isEmpty() ? path : name;
  const qsizetype mark = location.indexOf(QLatin1Char('?'));
  if (mark >= 0) {
    for (const auto& [key, value] : QUrlQuery(location.mid(mark + 1)).queryItems()) {
      route.parameters.insert(key, value);
    }
  }
  return route;
}

std::optional<QString> pass(RouteAuthMiddleware& guard, const QString& location,
                            const QString& name = {}) {
  return testsupport::runTask(guard.redirect(routeTo(location, name)));
}

class RouteAuthMiddlewareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = runtime::setPrintSink([this](const QString& line) { log << line; });
  }
  void TearDown() override { runtime::setPrintSink(previousSink_); }

  [[nodiscard]] bool logged(const QString& line) const { return log.contains(line); }

  testsupport::ScopedDataContext context;
  QStringList log;

 private:
  runtime::PrintSink previousSink_;
};

struct FirstCase {
  const char* location;
  const char* name;  // the matched route when it is not the path
  std::function<void(const PendingStartLink&)> expect;
};

TEST_F(RouteAuthMiddlewareTest, TheFirstLocationIsAlwaysTheSplashRouteAfterItsCapture) {
  const QString guid = QString::fromLatin1(kGuid);
  const std::vector<FirstCase> cases = {
      {"/match", "",
       [](const PendingStartLink& link) {
         EXPECT_EQ(link.deepLinkMode, EDeepLinkMode::none);
         EXPECT_TRUE(link.deepLinkMatchId.isEmpty());
       }},
      {"/tournament?id=3f1a9d52-0000-4000-8000-000000000001", "",
       [guid](const PendingStartLink& link) { EXPECT_EQ(link.deepLinkTournamentId, guid); }},
      {"/tournament?id=42", "",
       [](const PendingStartLink& link) { EXPECT_TRUE(link.deepLinkTournamentId.isEmpty()); }},
      {"/u/abc?name=abc", "/u/:name",
       [](const PendingStartLink& link) {
         EXPECT_EQ(link.shortLinkName, "abc");
         EXPECT_EQ(link.deepLinkMode, EDeepLinkMode::shortLink);
       }},
      {"/VKAuthUser?code=7&state=s", "/",
       [](const PendingStartLink& link) {
         EXPECT_EQ(link.deepLinkMode, EDeepLinkMode::vkAuthUser);
         EXPECT_EQ(link.parameters.value("code"), "7");
       }},
      {"/VKAuth?code=8", "/",
       [](const PendingStartLink& link) {
         EXPECT_EQ(link.deepLinkMode, EDeepLinkMode::vkAuth);
         EXPECT_EQ(link.parameters.value("code"), "8");
       }},
      {"/payment-successful?doc=1", "/",
       [](const PendingStartLink& link) {
         EXPECT_EQ(link.deepLinkMode, EDeepLinkMode::paymentSuccessful);
       }},
      {"/payment-failed", "/",
       [](const PendingStartLink& link) {
         EXPECT_EQ(link.deepLinkMode, EDeepLinkMode::paymentFailed);
       }},
      {"/company?id=3f1a9d52-0000-4000-8000-000000000001", "",
       [guid](const PendingStartLink& link) {
         EXPECT_EQ(link.deepLinkCompanyId, guid);
         EXPECT_EQ(link.deepLinkCompanyListId, guid);
       }},
      {"/match-work-space?id=3f1a9d52-0000-4000-8000-000000000001", "",
       [guid](const PendingStartLink& link) {
         EXPECT_EQ(link.deepLinkMatchId, guid);
         EXPECT_EQ(link.deepLinkWorkspaceMatchId, guid);
         EXPECT_TRUE(link.deepLinkSettingsMatchId.isEmpty());
       }},
      {"/coach?id=3f1a9d52-0000-4000-8000-000000000001", "",
       [guid](const PendingStartLink& link) { EXPECT_EQ(link.deepLinkCoachId, guid); }},
      {"/stadium?id=3f1a9d52-0000-4000-8000-000000000001", "",
       [guid](const PendingStartLink& link) {
         EXPECT_EQ(link.pageRoute, "/stadium");
         EXPECT_EQ(link.pageObjectId, guid);
       }},
      {"/news?id=not-a-guid", "",
       [](const PendingStartLink& link) {
         EXPECT_EQ(link.deepLinkMode, EDeepLinkMode::none);
         EXPECT_TRUE(link.deepLinkNewsId.isEmpty());
       }},
      {"/diploma?masterObj=3f1a9d52-0000-4000-8000-000000000001.DiplomaItem", "",
       [guid](const PendingStartLink& link) { EXPECT_EQ(link.deepLinkDiplomaId, guid); }},
      {"/feedBack?matchId=m-1", "",
       [](const PendingStartLink& link) { EXPECT_EQ(link.feedbackMatchId, "m-1"); }},
      {"/terms-of-service", "",
       [](const PendingStartLink& link) { EXPECT_EQ(link.pageRoute, "/terms-of-service"); }},
      {"/streaming_service?screen=A7", "",
       [](const PendingStartLink& link) {
         EXPECT_EQ(link.deepLinkMode, EDeepLinkMode::videoStreaming);
         EXPECT_EQ(link.streamingScreenId, "A7");
       }},
      {"/video_player_events_page?own=3f1a9d52-0000-4000-8000-000000000001&start=live", "",
       [](const PendingStartLink& link) {
         ASSERT_TRUE(link.pendingPlaybackRoute.has_value());
         EXPECT_EQ(*link.pendingPlaybackRoute,
                   "/video_player_events_page?own=3f1a9d52-0000-4000-8000-000000000001&start=live");
       }},
      {"/GetAccess?objectId=obj-9", "",
       [](const PendingStartLink& link) {
         EXPECT_EQ(link.deepLinkMode, EDeepLinkMode::getAccess);
         EXPECT_EQ(link.getAccessObjectId, "obj-9");
       }},
  };
  for (const FirstCase& item : cases) {
    SCOPED_TRACE(item.location);
    testsupport::ScopedDataContext fresh;
    RouteAuthMiddleware guard;
    ASSERT_TRUE(guard.firstStep());
    EXPECT_EQ(pass(guard, QString::fromLatin1(item.location), QString::fromLatin1(item.name)), "/");
    EXPECT_FALSE(guard.firstStep());
    item.expect(PendingStartLink::current());
  }
  EXPECT_TRUE(logged("[RouteAuthMiddleware] first-step object id=42 не GUID — пропускаем (#351)"));
}

TEST_F(RouteAuthMiddlewareTest, ASplashFirstLocationKeepsTheStartLinksOrganiser) {
  PendingStartLink::current().deepLinkCompanyId = kGuid;
  RouteAuthMiddleware guard;
  EXPECT_EQ(pass(guard, "/"), "/");
  EXPECT_EQ(PendingStartLink::current().deepLinkCompanyId, kGuid);

  RouteAuthMiddleware other;
  PendingStartLink::current().deepLinkCompanyListId = kGuid;
  EXPECT_EQ(pass(other, "/match"), "/");
  EXPECT_TRUE(PendingStartLink::current().deepLinkCompanyId.isEmpty());
  EXPECT_TRUE(PendingStartLink::current().deepLinkCompanyListId.isEmpty());
}

TEST_F(RouteAuthMiddlewareTest, AnOrganiserMarkerOpensItsOrganiser) {
  RouteAuthMiddleware guard;
  guard.setOrganizerMarker(RouteAuthMiddleware::OrganizerMarker{"acme", kGuid});
  EXPECT_EQ(pass(guard, "/acme?id=1"), "/");
  EXPECT_EQ(PendingStartLink::current().deepLinkCompanyId, kGuid);
  EXPECT_TRUE(PendingStartLink::current().deepLinkCompanyListId.isEmpty());
  // No marker is built in.
  EXPECT_FALSE(RouteAuthMiddleware::organizerMarkerFromEnvironment().has_value());
}

TEST_F(RouteAuthMiddlewareTest, AfterTheFirstStepWithoutControllerOnlyBroadcastScreensAreCaptured) {
  RouteAuthMiddleware guard;
  ASSERT_EQ(pass(guard, "/"), "/");
  ASSERT_EQ(reactive::ControllerRegistry::instance().find<model::DataController>(), nullptr);
  EXPECT_EQ(pass(guard, "/team?id=3f1a9d52-0000-4000-8000-000000000001"),
            "/team?id=3f1a9d52-0000-4000-8000-000000000001");
  EXPECT_TRUE(PendingStartLink::current().deepLinkTeamId.isEmpty());
  EXPECT_EQ(pass(guard, "/streaming_service?screen=B1"), "/");
  EXPECT_EQ(PendingStartLink::current().streamingScreenId, "B1");
}

TEST_F(RouteAuthMiddlewareTest, TournamentWaitsForItsTypes) {
  RouteAuthMiddleware guard;
  ASSERT_EQ(pass(guard, "/"), "/");
  EXPECT_TRUE(RouteAuthMiddleware::_needsTournamentModels("/tournament"));
  EXPECT_EQ(pass(guard, "/tournament"), "/");
  zym::ZymDataClient::client().registerDataItem(std::make_shared<model::Tournament>());
  EXPECT_EQ(pass(guard, "/tournament"), "/");
  zym::ZymDataClient::client().registerDataItem(std::make_shared<model::TournamentStage>());
  EXPECT_FALSE(RouteAuthMiddleware::_needsTournamentModels("/tournament"));
  EXPECT_EQ(pass(guard, "/tournament"), "/tournament");
  EXPECT_FALSE(RouteAuthMiddleware::_needsTournamentModels("/team"));
}

TEST_F(RouteAuthMiddlewareTest, AccessLinksAfterTheStartKeepTheScreenAndSetTheMode) {
  RouteAuthMiddleware guard;
  ASSERT_EQ(pass(guard, "/"), "/");
  // Without an object id nothing is captured and the navigation goes on.
  EXPECT_EQ(pass(guard, "/GetAccess"), "/GetAccess");
  EXPECT_EQ(PendingStartLink::current().deepLinkMode, EDeepLinkMode::none);
  // Captured: the navigation is cancelled, the screen on show stays.
  EXPECT_EQ(pass(guard, "/Api/GetAccess?objectid=abc"), std::nullopt);
  EXPECT_EQ(PendingStartLink::current().deepLinkMode, EDeepLinkMode::getAccess);
  EXPECT_EQ(PendingStartLink::current().getAccessObjectId, "abc");
  // Letter case as written: "getaccess" is no access link.
  EXPECT_FALSE(RouteAuthMiddleware::_isGetAccessRoute(routeTo("/getaccess?objectId=1")));
}

TEST_F(RouteAuthMiddlewareTest, AHeldExitCancelsWithoutCapture) {
  int requests = 0;
  int owner = 0;
  navigation::BrowserRouteExitGuard::add(
      &owner, {[] { return true; }, QStringLiteral("/team?id=3f1a9d52-0000-4000-8000-000000000001"),
               [&requests]() -> QCoro::Task<> {
                 ++requests;
                 co_return;
               }});
  RouteAuthMiddleware guard;
  EXPECT_EQ(pass(guard, "/team?id=3f1a9d52-0000-4000-8000-000000000001"), std::nullopt);
  navigation::BrowserRouteExitGuard::remove(&owner);
  EXPECT_TRUE(guard.firstStep());
  EXPECT_TRUE(PendingStartLink::current().deepLinkTeamId.isEmpty());
  EXPECT_EQ(requests, 1);
}

// A central controller started on a local back-end whose user read is held: the start-up
// data load runs until the test lets it finish.
class LateCaptureTest : public RouteAuthMiddlewareTest {
 protected:
  void SetUp() override {
    RouteAuthMiddlewareTest::SetUp();
    home_ = qgetenv("HOME");
    qputenv("HOME", folder_.path().toLocal8Bit());
    preferences::PreferenceStore::setInstance(
        preferences::PreferenceStore::open(folder_.filePath(QStringLiteral("prefs.sqlite"))));
    credentials::CredentialStore::install(std::make_shared<credentials::MemoryCredentialStore>());
    ASSERT_TRUE(server_.start());
    server_.registerTypes(
        [](zym::ZymDataClient& registry) { model::registerDataTypes(registry, nullptr); });
    zym::ZymServerOptions::setAvailableServers(std::make_shared<zym::ZymServerParams>(
        zym::ZymServerParams::Servers{{server_.baseUrl(), QStringLiteral("test")}},
        server_.baseUrl()));
    zym::installRequestPersistence();
    zym::installLocalDbAccess();
    observability::BootStages::instance().begin(QStringLiteral("test"), QStringLiteral("1.0.0"));
    server_.neverAnswer(QStringLiteral("/Api/UserItem"));
    controller_ = &reactive::ControllerRegistry::instance().put(
        std::make_unique<model::DataController>(), {}, reactive::Lifetime::Permanent);
    ASSERT_TRUE(testsupport::waitUntil(
        [this] { return !server_.requestsTo(QStringLiteral("/Api/UserItem")).empty(); }, 30s))
        << log.join('\n').toStdString();
  }
  void TearDown() override {
    server_.clearScripts();
    server_.releaseHeld();
    reactive::ControllerRegistry::instance().remove<model::DataController>({}, true);
    zym::ZymRequestOutcome::observer() = nullptr;
    credentials::CredentialStore::install(nullptr);
    preferences::PreferenceStore::setInstance(nullptr);
    qputenv("HOME", home_);
    RouteAuthMiddlewareTest::TearDown();
  }

  void finishLoad() {
    server_.clearScripts();
    server_.releaseHeld();
    ASSERT_TRUE(testsupport::waitUntil([this] { return controller_->startupLoaded(); }, 30s))
        << log.join('\n').toStdString();
  }

  model::DataController* controller_ = nullptr;

 private:
  QTemporaryDir folder_;
  QByteArray home_;
  backend::LocalBackend server_;
};

TEST_F(LateCaptureTest, LinksWhileLoadingGoToTheSplashOnceThenOpenDirectly) {
  RouteAuthMiddleware guard;
  ASSERT_EQ(pass(guard, "/"), "/");
  ASSERT_FALSE(controller_->startupLoaded());
  const QString team = QStringLiteral("/team?id=") + kGuid;

  EXPECT_EQ(pass(guard, team), "/");
  EXPECT_EQ(PendingStartLink::current().deepLinkTeamId, kGuid);
  EXPECT_TRUE(logged(QStringLiteral("[RouteAuthMiddleware] late capture object deep link id=") +
                     kGuid + QStringLiteral(" route=/team → splash")));
  EXPECT_FALSE(controller_->startRouteTaken());
  // A second one while the first is still pending is not captured: it opens.
  const QString otherTeam = QStringLiteral("/team?id=") + kOtherGuid;
  EXPECT_EQ(pass(guard, otherTeam), otherTeam);
  EXPECT_EQ(PendingStartLink::current().deepLinkTeamId, kGuid);
  // An id that is no GUID is let through with the "#351" line.
  EXPECT_EQ(pass(guard, "/club?id=7"), "/club?id=7");
  EXPECT_TRUE(logged("[RouteAuthMiddleware] late capture: id=7 не GUID — пропускаем (#351)"));
  // Diplomas and social posts are captured too.
  EXPECT_EQ(pass(guard, QStringLiteral("/diploma?masterObj=") + kOtherGuid + ".DiplomaItem"), "/");
  EXPECT_EQ(PendingStartLink::current().deepLinkDiplomaId, kOtherGuid);
  EXPECT_EQ(pass(guard, QStringLiteral("/social_post?id=") + kOtherGuid), "/");
  EXPECT_EQ(PendingStartLink::current().deepLinkMode, EDeepLinkMode::socialPost);

  finishLoad();
  PendingStartLink::current().deepLinkTeamId.clear();
  EXPECT_EQ(pass(guard, team), team);
  EXPECT_TRUE(PendingStartLink::current().deepLinkTeamId.isEmpty());
}

TEST_F(LateCaptureTest, AShownOfflineSnapshotSkipsObjectsButNotPlaybackOrScreens) {
  RouteAuthMiddleware guard;
  ASSERT_EQ(pass(guard, "/"), "/");
  service::OfflineStart::instance().begin(service::OfflineStartRecord{});
  service::OfflineStart::instance().markShown();
  ASSERT_EQ(service::OfflineStart::instance().phase(), service::OfflineStartPhase::shown);
  const QString team = QStringLiteral("/team?id=") + kGuid;
  EXPECT_EQ(pass(guard, team), team);
  EXPECT_TRUE(PendingStartLink::current().deepLinkTeamId.isEmpty());
  EXPECT_EQ(pass(guard, "/streaming_service?screen=C3"), "/");
  EXPECT_EQ(PendingStartLink::current().streamingScreenId, "C3");
  EXPECT_EQ(pass(guard, QStringLiteral("/video_player_events_page?own=") + kGuid +
                            "&start=2026-05-01T10:00:00Z"),
            "/");
  EXPECT_TRUE(PendingStartLink::current().pendingPlaybackRoute.has_value());
  service::OfflineStart::instance().resetForTests();
}

}  // namespace
