#include "platform/reactive/controller_registry.h"
#include "platform/routing/navigator.h"
#include "platform/routing/route_resolver.h"
#include "tests/platform/reactive/deferred_deletes.h"
#include "tests/platform/routing/test_pages.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <memory>

namespace routing {
namespace {

using testing::DecidingGuard;
using testing::labelPage;
using testing::recordingBinding;
using testing::WaitingGuard;

class MiddlewareTest : public ::testing::Test {
 protected:
  std::shared_ptr<Middleware> guard(const QString& name, int priority,
                                    DecidingGuard::Decide decide) {
    return std::make_shared<DecidingGuard>(name, priority, journal_, std::move(decide));
  }

  static std::optional<QString> goOn(const Route& route) { return route.location; }

  // Lets the navigations that nobody awaited finish, and the left pages go with their
  // controllers.
  void TearDown() override {
    navigator_.reset();
    QCoreApplication::processEvents();
    reactive::testing::runDeferredDeletes();
  }

  void build(RouteTable table) {
    navigator_ = std::make_unique<Navigator>(std::move(table), registry_);
  }

  std::shared_ptr<QStringList> journal_ = std::make_shared<QStringList>();
  reactive::ControllerRegistry registry_;
  std::unique_ptr<Navigator> navigator_;
};

TEST_F(MiddlewareTest, GuardsRunInPriorityOrderAndARedirectRunsTheTargetsGuards) {
  RouteTable table;
  Page admin = labelPage("/admin/:section");
  admin.bindings.push_back(recordingBinding(journal_));
  admin.middlewares = {
      guard("late", 5, goOn),
      guard("auth", 1, [](const Route&) { return QStringLiteral("/login?next=admin"); }),
      guard("first", 0, goOn),
  };
  table.add(admin);
  Page login = labelPage("/login");
  login.middlewares = {guard("login", 0, goOn)};
  table.add(login);
  build(std::move(table));

  auto navigation = navigator_->push("/admin/users", 3);
  Q_UNUSED(navigation);

  // "late" never ran, and the admin route's binding neither.
  EXPECT_EQ(*journal_,
            (QStringList{"first /admin/users", "auth /admin/users", "login /login?next=admin"}));
  const Route top = *navigator_->top();
  EXPECT_EQ(top.name, QStringLiteral("/login"));
  EXPECT_EQ(top.parameter("next"), QStringLiteral("admin"));
  EXPECT_EQ(top.arguments, QVariant(3));
}

TEST_F(MiddlewareTest, CancelledNavigationChangesNothing) {
  RouteTable table;
  table.add(labelPage("/"));
  Page closed = labelPage("/closed");
  closed.bindings.push_back(recordingBinding(journal_));
  closed.middlewares = {guard("stop", 0, [](const Route&) { return std::nullopt; })};
  table.add(closed);
  build(std::move(table));
  auto start = navigator_->offAll("/");
  Q_UNUSED(start);

  const QVariant result = testsupport::runTask(navigator_->push("/closed"));

  EXPECT_FALSE(result.isValid());
  EXPECT_EQ(navigator_->currentLocation(), QStringLiteral("/"));
  EXPECT_EQ(*journal_, QStringList{"stop /closed"});
  EXPECT_EQ(registry_.size(), 0);
}

TEST_F(MiddlewareTest, NavigationWaitsForAnAsynchronousGuard) {
  auto waiting = std::make_shared<WaitingGuard>();
  RouteTable table;
  table.add(labelPage("/"));
  Page slow = labelPage("/slow");
  slow.middlewares = {waiting};
  table.add(slow);
  build(std::move(table));
  auto start = navigator_->offAll("/");
  Q_UNUSED(start);

  auto navigation = navigator_->push("/slow");
  Q_UNUSED(navigation);
  EXPECT_EQ(navigator_->currentLocation(), QStringLiteral("/"));
  waiting->answer.complete(QStringLiteral("/slow"));

  EXPECT_TRUE(testsupport::waitUntil([this] { return navigator_->currentLocation() == "/slow"; }));
}

TEST_F(MiddlewareTest, RedirectLoopIsGivenUp) {
  RouteTable table;
  table.add(labelPage("/"));
  Page ping = labelPage("/ping");
  ping.middlewares = {guard("ping", 0, [](const Route&) { return QStringLiteral("/pong"); })};
  table.add(ping);
  Page pong = labelPage("/pong");
  pong.middlewares = {guard("pong", 0, [](const Route&) { return QStringLiteral("/ping"); })};
  table.add(pong);
  build(std::move(table));
  auto start = navigator_->offAll("/");
  Q_UNUSED(start);

  EXPECT_FALSE(testsupport::runTask(navigator_->push("/ping")).isValid());
  EXPECT_EQ(navigator_->currentLocation(), QStringLiteral("/"));
  EXPECT_EQ(journal_->size(), kMaxRedirects + 1);
}

}  // namespace
}  // namespace routing
