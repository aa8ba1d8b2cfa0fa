#include "app_pages/app_pages.h"
#include "app_pages/route_rows.h"
#include "app_pages/unavailable_page.h"
#include "middleware/route_auth_middleware.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/function_binding.h"
#include "platform/routing/navigator.h"
#include "splash/splash_binding.h"
#include "tests/platform/engine/qt_printers.h"
#include "tests/platform/reactive/deferred_deletes.h"
#include "tests/platform/reactive/recording_controller.h"
#include "tests/support/event_loop.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

namespace app_pages {
namespace {

using namespace std::chrono_literals;
using reactive::testing::RecordingController;

const QStringList kSlideRoutes{
    "/tournament_list", "/companys-list",          "/video-streams-company-list",
    "/company",         "/video-streams",          "/day-field-streams",
    "/organizer-form",  "/video_stream_list_page", "/live_screens_settings_page",
    "/live_settings",   "/native_broadcast"};

const QStringList kSplashBindingRoutes{"/",
                                       "/Api/GetAccess",
                                       "/GetAccess",
                                       "/broadcastPlayersPresentationPage",
                                       "/broadcastEvents",
                                       "/broadcastPlayoffBracketPage",
                                       "/match_rules_settings",
                                       "/season_edit",
                                       "/season_list",
                                       "/get_access_greetings",
                                       "/get_access_confirmation",
                                       "/get_access_player_profile_edit",
                                       "/u/:name"};

// A location that enters the route.
QString locationOf(const QString& name) {
  QString location = name;
  return location.replace(QStringLiteral(":name"), QStringLiteral("abc"));
}

// Every binding class of the table.
QStringList allBindingClasses() {
  QStringList classes;
  for (const routing::Page& page : AppPages::routes()) {
    for (const QString& bindingClass : AppPages::bindingsOf(page.name)) {
      if (!classes.contains(bindingClass)) {
        classes.append(bindingClass);
      }
    }
  }
  return classes;
}

// A screen registered for a test; its builder stamps the page with the screen class.
class TestScreen final : public QLabel {
 public:
  TestScreen(const QString& screenClass, const routing::Route& route)
      : QLabel(screenClass + QLatin1Char(' ') + route.location) {
    setObjectName(screenClass);
  }

  // What a screen's builder hands to the screen it makes (say, a new page controller).
  std::shared_ptr<int> controller = std::make_shared<int>(0);
};

// Replaces registrations for one test and puts the earlier ones back.
class ScopedRegistrations {
 public:
  ScopedRegistrations() = default;
  ScopedRegistrations(const ScopedRegistrations&) = delete;
  ScopedRegistrations& operator=(const ScopedRegistrations&) = delete;

  ~ScopedRegistrations() {
    for (const auto& [screenClass, builder] : screens_) {
      builder ? AppPages::registerScreen(screenClass, builder)
              : AppPages::unregisterScreen(screenClass);
    }
    for (const auto& [bindingClass, factory] : bindings_) {
      factory ? AppPages::registerBinding(bindingClass, factory)
              : AppPages::unregisterBinding(bindingClass);
    }
  }

  void screen(const QString& screenClass) {
    screens_.try_emplace(screenClass, AppPages::screenBuilder(screenClass));
    AppPages::registerScreen(screenClass, [screenClass](const routing::Route& route) {
      return new TestScreen(screenClass, route);
    });
  }

  // Its bindings put a RecordingController named "<binding class> <location>" for the route.
  void binding(const QString& bindingClass, std::shared_ptr<QStringList> journal,
               std::shared_ptr<int> made) {
    bindings_.try_emplace(bindingClass, AppPages::bindingFactory(bindingClass));
    AppPages::registerBinding(bindingClass, [bindingClass, journal, made](const BindingRequest&) {
      ++*made;
      return routing::FunctionBinding::make(
          [bindingClass, journal](reactive::ControllerRegistry& registry,
                                  const routing::Route& route) {
            registry.put(std::make_unique<RecordingController>(
                bindingClass + QLatin1Char(' ') + route.location, journal));
          });
    });
  }

 private:
  std::map<QString, routing::PageBuilder> screens_;
  std::map<QString, AppPages::BindingFactory> bindings_;
};

// The table on a real navigator. Its guard has tests of its own; here every entry is entered
// as it is, so the copies shown carry no guard.
class AppPagesNavigationTest : public ::testing::Test {
 protected:
  AppPagesNavigationTest() {
    registrations_.screen(QStringLiteral("SplashPage"));
    for (const QString& bindingClass : allBindingClasses()) {
      registrations_.binding(bindingClass, journal_, made_);
    }
    routing::RouteTable table;
    for (routing::Page page : AppPages::routes()) {
      page.middlewares.clear();
      table.add(std::move(page));
    }
    table.setUnknownPage(AppPages::unknownPage());
    navigator_ = std::make_unique<routing::Navigator>(std::move(table), registry_);
    navigator_->setAnimationsEnabled(false);
    go(navigator_->offAll(QStringLiteral("/")));
    journal_->clear();
  }

  void TearDown() override {
    navigator_.reset();
    QCoreApplication::processEvents();
    reactive::testing::runDeferredDeletes();
  }

  static void go(QCoro::Task<QVariant> task) { Q_UNUSED(task); }

  [[nodiscard]] QStringList journalOf(const QString& suffix) const {
    QStringList lines;
    for (const QString& line : *journal_) {
      if (line.endsWith(suffix)) {
        lines.append(line.chopped(suffix.size()));
      }
    }
    return lines;
  }

  ScopedRegistrations registrations_;
  std::shared_ptr<QStringList> journal_ = std::make_shared<QStringList>();
  std::shared_ptr<int> made_ = std::make_shared<int>(0);
  reactive::ControllerRegistry registry_;
  std::unique_ptr<routing::Navigator> navigator_;
};

TEST(AppPagesTest, TableHoldsEveryRouteOnceWithTheSharedGuardAndItsTransition) {
  const std::vector<routing::Page>& pages = AppPages::routes();
  ASSERT_EQ(pages.size(), 315U);
  EXPECT_EQ(&AppPages::routes(), &pages);  // built once

  QSet<QString> names;
  int withBinding = 0;
  int parameterRoutes = 0;
  for (std::size_t index = 0; index < pages.size(); ++index) {
    const routing::Page& page = pages[index];
    SCOPED_TRACE(page.name.toStdString());
    EXPECT_EQ(page.name, QString::fromLatin1(routeRows()[index].name));  // table order
    EXPECT_TRUE(page.name.startsWith(QLatin1Char('/')));
    names.insert(page.name);
    parameterRoutes += page.name.contains(QLatin1Char(':')) ? 1 : 0;

    ASSERT_EQ(page.middlewares.size(), 1U);
    EXPECT_EQ(page.middlewares.front(), middleware::RouteAuthMiddleware::instance());

    const bool slide = kSlideRoutes.contains(page.name);
    EXPECT_EQ(page.transition, slide ? routing::Transition::Slide : routing::Transition::Default);
    EXPECT_EQ(page.transitionDuration,
              slide ? std::optional<std::chrono::milliseconds>(300ms) : std::nullopt);
    EXPECT_EQ(page.backSwipe,
              page.name == "/native_broadcast" ? std::optional<bool>(false) : std::nullopt);
    EXPECT_EQ(page.mayPop, page.name != "/match-video-player-page");

    EXPECT_FALSE(AppPages::screenOf(page.name).isEmpty());
    const QStringList bindings = AppPages::bindingsOf(page.name);
    EXPECT_EQ(page.bindings.size(), static_cast<std::size_t>(bindings.size()));
    withBinding += bindings.isEmpty() ? 0 : 1;
    EXPECT_EQ(bindings.contains("SplashBinding"), kSplashBindingRoutes.contains(page.name));
  }
  EXPECT_EQ(names.size(), 315);
  EXPECT_EQ(parameterRoutes, 1);
  EXPECT_EQ(withBinding, 125);
}

TEST(AppPagesTest, TellingRowsShowTheirScreensAndBindings) {
  struct Row {
    QString route;
    QString screen;
    QStringList bindings;
  };
  const Row rows[] = {
      {"/u/:name", "SplashPage", {"SplashBinding"}},
      {"/Api/GetAccess", "SplashPage", {"SplashBinding"}},
      {"/match", "MatchConductingBroadcastPage", {"MatchBinding"}},
      {"/match_new", "MatchConductingBroadcastPage", {"MatchBinding"}},
      {"/tournament", "TournamentPage", {"TourneyBinding", "CheckPlayerVerificationBinding"}},
      {"/main-tournament", "MainTournamentPage", {"CheckPlayerVerificationBinding"}},
      {"/company-partner-edit", "CompanyEmployeeEditPage", {}},
      {"/company-employee-edit", "CompanyPartnerEditPage", {}},
      {"/companys-list", "CompanyListPage", {}},
      {"/video-streams-company-list", "CompanyListPage", {}},
      {"/admin/live-scores-small", "LiveScoresSmallPage", {}},
      {"/live_settings/scoped", "ScopedLiveSettingsPage", {}},
      {"/feedBack", "FeedBackPage", {}},
      {"/streaming_service", "VideoStreamPage", {"VideoStreamingBinding"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.route.toStdString());
    EXPECT_EQ(AppPages::screenOf(row.route), row.screen);
    EXPECT_EQ(AppPages::bindingsOf(row.route), row.bindings);
  }
  EXPECT_EQ(AppPages::screenOf("/admin"), "AdminPage");
  EXPECT_EQ(AppPages::screenOf("/no-such-route"), QString());
}

TEST(AppPagesTest, EveryNameResolvesToItsEntryExactlyAsSpelled) {
  const routing::RouteTable table = AppPages::table();
  const QStringList names = table.names();
  ASSERT_EQ(names.size(), 315);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const routing::RouteMatch match = table.match(locationOf(name) + "?x=1");
    EXPECT_TRUE(match.route.matched);
    EXPECT_EQ(match.page->name, name);
    EXPECT_EQ(match.route.parameter("x"), QStringLiteral("1"));
    ASSERT_EQ(match.page->middlewares.size(), 1U);
    EXPECT_EQ(match.page->middlewares.front(), middleware::RouteAuthMiddleware::instance());

    // Another letter case is another name.
    for (const QString& other : {name.toUpper(), name.toLower()}) {
      if (other != name && !names.contains(other)) {
        const routing::RouteMatch miss = table.match(locationOf(other));
        EXPECT_FALSE(miss.route.matched) << other.toStdString();
        EXPECT_EQ(miss.page->name, QStringLiteral("/"));
      }
    }
  }
  const routing::RouteMatch link = table.match("/u/abc");
  EXPECT_EQ(link.page->name, QStringLiteral("/u/:name"));
  EXPECT_EQ(link.route.parameter("name"), QStringLiteral("abc"));
}

TEST(AppPagesTest, InitialRouteIsMatchUntilTheStartUpSetsIt) {
  EXPECT_EQ(AppPages::initial(), QStringLiteral("/match"));
  AppPages::setInitial("/tournament?id=5");
  EXPECT_EQ(AppPages::initial(), QStringLiteral("/tournament?id=5"));
  AppPages::setInitial("/match");
}

TEST(AppPagesTest, OnlyTheSplashScreenAndBindingAreRegisteredFromTheStart) {
  EXPECT_TRUE(AppPages::screenBuilder("SplashPage"));
  const AppPages::BindingFactory splash = AppPages::bindingFactory("SplashBinding");
  ASSERT_TRUE(splash);
  EXPECT_NE(std::dynamic_pointer_cast<splash::SplashBinding>(splash({"/"})), nullptr);

  const QStringList unavailable = AppPages::unavailableScreens();
  EXPECT_FALSE(unavailable.contains("SplashPage"));
  EXPECT_TRUE(unavailable.contains("LoginPage"));
  EXPECT_EQ(unavailable.count("CompanyListPage"), 1);
  QSet<QString> screens;
  for (const routing::Page& page : AppPages::routes()) {
    screens.insert(AppPages::screenOf(page.name));
  }
  EXPECT_EQ(unavailable.size(), screens.size() - 1);

  ScopedRegistrations registrations;
  registrations.screen("LoginPage");
  EXPECT_FALSE(AppPages::unavailableScreens().contains("LoginPage"));
}

TEST_F(AppPagesNavigationTest, EveryRouteBuildsItsPageAndItsBindingsControllersLeaveWithIt) {
  registrations_.screen(QStringLiteral("TeamPage"));
  const int rootControllers = registry_.size();  // the root "/" with its SplashBinding
  for (const routing::Page& page : AppPages::routes()) {
    SCOPED_TRACE(page.name.toStdString());
    const QString location = locationOf(page.name);
    go(navigator_->push(location));

    ASSERT_EQ(navigator_->currentLocation(), location);
    EXPECT_EQ(navigator_->top()->name, page.name);
    const QString screen = AppPages::screenOf(page.name);
    if (screen == "SplashPage" || screen == "TeamPage") {
      EXPECT_EQ(navigator_->topPage()->objectName(), screen);
    } else {
      const auto* placeholder = qobject_cast<UnavailablePage*>(navigator_->topPage());
      ASSERT_NE(placeholder, nullptr);
      EXPECT_EQ(placeholder->routeName(), page.name);
    }
    QStringList expected;
    for (const QString& bindingClass : AppPages::bindingsOf(page.name)) {
      expected.append(bindingClass + QLatin1Char(' ') + location);
    }
    EXPECT_EQ(journalOf(":init"), expected);
    EXPECT_EQ(registry_.size(), rootControllers + expected.size());

    ASSERT_TRUE(navigator_->pop());
    std::reverse(expected.begin(), expected.end());  // closed newest first
    EXPECT_EQ(journalOf(":close"), expected);
    EXPECT_EQ(registry_.size(), rootControllers);
    journal_->clear();
  }
  // Each entry made its own binding objects, once: entering again makes none.
  const int made = *made_;
  EXPECT_EQ(made, 126);  // one per binding class of each entry ("/tournament" has two)
  go(navigator_->push("/tournament"));
  EXPECT_EQ(*made_, made);
  EXPECT_EQ(journalOf(":init"), (QStringList{"TourneyBinding /tournament",
                                             "CheckPlayerVerificationBinding /tournament"}));
}

TEST_F(AppPagesNavigationTest, UnknownNameEndsOnTheSplashPageWithANewSplashBinding) {
  go(navigator_->push("/no-such-route?x=1"));

  EXPECT_FALSE(navigator_->top()->matched);
  EXPECT_EQ(navigator_->top()->name, QStringLiteral("/"));
  EXPECT_EQ(navigator_->topPage()->objectName(), QStringLiteral("SplashPage"));
  EXPECT_EQ(journalOf(":init"), QStringList{"SplashBinding /no-such-route?x=1"});

  // Each unknown-route page has a binding object of its own.
  const int made = *made_;
  routing::RouteTable other;
  other.setUnknownPage(AppPages::unknownPage());
  routing::Navigator second(std::move(other), registry_);
  go(second.offAll("/elsewhere"));
  EXPECT_EQ(*made_, made + 1);
}

TEST_F(AppPagesNavigationTest, MatchAndMatchNewShareTheScreenWithANewControllerEachVisit) {
  registrations_.screen(QStringLiteral("MatchConductingBroadcastPage"));
  std::vector<std::shared_ptr<int>> controllers;
  for (const QString location : {"/match", "/match_new", "/match"}) {
    SCOPED_TRACE(location.toStdString());
    go(navigator_->push(location));
    auto* screen = dynamic_cast<TestScreen*>(navigator_->topPage());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->objectName(), QStringLiteral("MatchConductingBroadcastPage"));
    for (const auto& earlier : controllers) {
      EXPECT_NE(earlier, screen->controller);
    }
    controllers.push_back(screen->controller);
    EXPECT_EQ(journalOf(":init").last(), "MatchBinding " + location);
    navigator_->pop();
  }
}

TEST_F(AppPagesNavigationTest, PlaceholderSaysTheScreenIsMissingAndItsBackButtonPops) {
  go(navigator_->push("/login?next=1"));
  auto* page = qobject_cast<UnavailablePage*>(navigator_->topPage());
  ASSERT_NE(page, nullptr);

  QStringList shown;
  for (const QLabel* label : page->findChildren<QLabel*>()) {
    shown.append(label->text());
  }
  EXPECT_EQ(shown,
            (QStringList{"Not available in this version",
                         "This screen is not part of this version of the program yet.", "/login"}));
  EXPECT_EQ(page->backButton()->text(), QStringLiteral("Back"));

  page->backButton()->click();
  EXPECT_TRUE(testsupport::waitUntil([&] { return navigator_->depth() == 1; }, 2s));
  EXPECT_EQ(navigator_->currentLocation(), QStringLiteral("/"));

  // On the only route the back action leaves it there.
  go(navigator_->offAll("/login"));
  qobject_cast<UnavailablePage*>(navigator_->topPage())->backButton()->click();
  testsupport::spinFor(50ms);
  EXPECT_EQ(navigator_->currentLocation(), QStringLiteral("/login"));
}

}  // namespace
}  // namespace app_pages
