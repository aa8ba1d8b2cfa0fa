// The back action, the remembered hop, the route exit check and links opened in the
// running application, on a real navigator.
#include "navigation/browser_route_exit_guard.h"
#include "navigation/browser_route_exit_middleware.h"
#include "navigation/open_link.h"
#include "navigation/web_back.h"

#include "platform/reactive/controller_registry.h"
#include "platform/routing/navigator.h"
#include "platform/routing/route_table.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using navigation::BackHop;
using navigation::BrowserRouteExitGuard;
using navigation::WebBack;

routing::Page page(const QString& name,
                   std::vector<std::shared_ptr<routing::Middleware>> guards = {}) {
  return {name,
          [name](const routing::Route&) { return new QLabel(name); },
          {},
          std::move(guards),
          true};
}

class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    routing::RouteTable table;
    const auto exitCheck = std::make_shared<navigation::BrowserRouteExitMiddleware>();
    table.add(page("/", {exitCheck}));
    table.add(page("/match", {exitCheck}));
    table.add(page("/team", {exitCheck}));
    navigator = std::make_unique<routing::Navigator>(std::move(table),
                                                     reactive::ControllerRegistry::instance());
    navigator->activate();
    // The data navigator's back treats a page over "/" as the last one: start elsewhere.
    [[maybe_unused]] auto start = navigator->offAll("/match");
    ASSERT_TRUE(testsupport::waitUntil([this] { return navigator->depth() == 1; }));
  }
  void TearDown() override { navigator.reset(); }

  void open(const QString& location) {
    const int before = navigator->depth();
    [[maybe_unused]] auto pushing = navigator->push(location);
    ASSERT_TRUE(testsupport::waitUntil([&] { return navigator->depth() == before + 1; }));
  }

  testsupport::ScopedDataContext context;
  std::unique_ptr<routing::Navigator> navigator;
};

TEST_F(NavigationTest, LeaveRunsBeforePopOnceThenPops) {
  open("/team?id=1");
  QStringList order;
  WebBack::leave(
      {[&order, this] { order << navigator->currentLocation(); }, BackHop{QStringLiteral("t-1")}});
  EXPECT_EQ(order, QStringList{"/team?id=1"});
  EXPECT_TRUE(testsupport::waitUntil([this] { return navigator->depth() == 1; }));
  EXPECT_EQ(navigator->currentLocation(), "/match");
  // Without options it pops as well.
  open("/team");
  WebBack::leave();
  EXPECT_TRUE(testsupport::waitUntil([this] { return navigator->depth() == 1; }));
}

TEST_F(NavigationTest, RememberKeepsTheLastHopOfARealRoute) {
  WebBack::forget();
  EXPECT_EQ(WebBack::remembered(), std::nullopt);
  WebBack::remember("/team", QStringLiteral("t-1"));
  EXPECT_EQ(WebBack::remembered(), BackHop{QStringLiteral("t-1")});
  WebBack::remember("/", QStringLiteral("x"));
  WebBack::remember("", QStringLiteral("y"));
  EXPECT_EQ(WebBack::remembered(), BackHop{QStringLiteral("t-1")});
  WebBack::remember("/match", QString());
  EXPECT_EQ(WebBack::remembered(), BackHop{});
  WebBack::remember("/match", std::nullopt);
  EXPECT_EQ(WebBack::remembered(), BackHop{});
  WebBack::forget();
}

TEST_F(NavigationTest, TheExitCheckPassesUnlessAnActiveInterceptionHoldsTheLocation) {
  ASSERT_EQ(BrowserRouteExitGuard::size(), 0);
  EXPECT_FALSE(testsupport::runTask(BrowserRouteExitGuard::intercept("/team")));
  open("/team");

  bool active = false;
  int requests = 0;
  int owner = 0;
  BrowserRouteExitGuard::add(&owner, {[&active] { return active; }, QStringLiteral("/team"),
                                      [&requests]() -> QCoro::Task<> {
                                        ++requests;
                                        co_return;
                                      }});
  open("/team");  // not active yet
  active = true;
  [[maybe_unused]] auto held = navigator->push("/team");
  ASSERT_TRUE(testsupport::waitUntil([&requests] { return requests == 1; }));
  EXPECT_EQ(navigator->depth(), 3);
  EXPECT_FALSE(testsupport::runTask(BrowserRouteExitGuard::intercept("/match")));
  BrowserRouteExitGuard::remove(&owner);
  EXPECT_EQ(BrowserRouteExitGuard::size(), 0);
  open("/team");
}

TEST_F(NavigationTest, ALinkFromALaterStartIsPushedAsARoute) {
  EXPECT_TRUE(navigation::openLinkInRunningApp(QUrl("zelvaro://app/app/team?id=t 1")));
  ASSERT_TRUE(testsupport::waitUntil([this] { return navigator->depth() == 2; }));
  EXPECT_EQ(navigator->currentLocation(), "/team?id=t%201");
  EXPECT_EQ(navigator->top()->parameter("id"), "t 1");
}

}  // namespace
