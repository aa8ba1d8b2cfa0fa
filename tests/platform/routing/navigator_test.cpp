#include "platform/routing/navigator.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/not_found_page.h"
#include "tests/platform/reactive/deferred_deletes.h"
#include "tests/platform/routing/test_pages.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace routing {
namespace {

using namespace std::chrono_literals;
using testing::CheckedPage;
using testing::labelPage;
using testing::recordingBinding;
using testing::RecordingController;

class NavigatorTest : public ::testing::Test {
 protected:
  NavigatorTest() {
    RouteTable table;
    table.add(labelPage("/"));
    table.add(labelPage("/a"));
    table.add(labelPage("/b"));
    table.add(labelPage("/c"));
    Page match = labelPage("/match/:id");
    match.bindings.push_back(recordingBinding(journal_));
    table.add(match);
    Page checked;
    checked.name = "/checked";
    checked.builder = [this](const Route&) { return checkedPage_ = new CheckedPage; };
    table.add(checked);
    Page pinned = labelPage("/pinned");
    pinned.mayPop = false;
    table.add(pinned);
    navigator_ = std::make_unique<Navigator>(std::move(table), registry_);
    QObject::connect(navigator_.get(), &Navigator::routeChanged,
                     [this](const RouteChange& change) { changes_.push_back(change); });
    go(navigator_->offAll("/"));
  }

  // Lets the navigations that nobody awaited finish, and the left pages go with their
  // controllers.
  void TearDown() override {
    navigator_.reset();
    QCoreApplication::processEvents();
    reactive::testing::runDeferredDeletes();
  }

  // Starts a navigation whose result nobody waits for.
  static void go(QCoro::Task<QVariant> task) { Q_UNUSED(task); }

  [[nodiscard]] QStringList locations() const {
    QStringList locations;
    for (const Route& route : navigator_->routes()) {
      locations.append(route.location);
    }
    return locations;
  }

  std::shared_ptr<QStringList> journal_ = std::make_shared<QStringList>();
  reactive::ControllerRegistry registry_;
  std::vector<RouteChange> changes_;
  CheckedPage* checkedPage_ = nullptr;
  // Last, so that it goes first: it uses everything above.
  std::unique_ptr<Navigator> navigator_;
};

TEST_F(NavigatorTest, PushedRouteHandsItsPopResultToThePusher) {
  auto result = navigator_->push("/a", QStringLiteral("in"));

  EXPECT_EQ(navigator_->currentLocation(), QStringLiteral("/a"));
  EXPECT_EQ(navigator_->previousLocation(), QStringLiteral("/"));
  EXPECT_EQ(navigator_->top()->arguments, QVariant(QStringLiteral("in")));
  EXPECT_EQ(qobject_cast<QLabel*>(navigator_->topPage())->text(), QStringLiteral("/a"));
  EXPECT_TRUE(navigator_->pop(42));

  EXPECT_EQ(testsupport::runTask(std::move(result)), QVariant(42));
  EXPECT_EQ(locations(), QStringList{"/"});
  EXPECT_FALSE(navigator_->pop());  // the last route stays
}

TEST_F(NavigatorTest, RouteControllersLiveFromBindingUntilTheRouteIsPopped) {
  go(navigator_->push("/match/1"));
  std::weak_ptr<reactive::Controller> controller = registry_.get<RecordingController>().keepAlive();
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return registry_.get<RecordingController>().isReady(); }, 2s));

  navigator_->pop();

  EXPECT_EQ(*journal_, (QStringList{"/match/1:init", "/match/1:ready", "/match/1:close"}));
  EXPECT_EQ(registry_.find<RecordingController>(), nullptr);
  // Destroyed together with its page, once the page's deferred deletion ran.
  EXPECT_TRUE(testsupport::waitUntil(
      [&] {
        reactive::testing::runDeferredDeletes();
        return controller.expired();
      },
      2s));
}

TEST_F(NavigatorTest, RebuildingPagesKeepsTheStackAndTheControllers) {
  go(navigator_->push("/match/1"));
  go(navigator_->push("/a"));
  auto* const controller = registry_.find<RecordingController>();
  ASSERT_NE(controller, nullptr);
  QWidget* const before = navigator_->topPage();

  navigator_->rebuildPages();

  EXPECT_EQ(locations(), (QStringList{"/", "/match/1", "/a"}));
  ASSERT_NE(navigator_->topPage(), before);
  EXPECT_EQ(qobject_cast<QLabel*>(navigator_->topPage())->text(), QStringLiteral("/a"));
  EXPECT_TRUE(navigator_->topPage()->isVisibleTo(navigator_.get()));
  EXPECT_EQ(registry_.find<RecordingController>(), controller);
  EXPECT_EQ(journal_->count(QStringLiteral("/match/1:init")), 1);
  // The rebuilt pages are the ones popping shows.
  navigator_->pop();
  EXPECT_EQ(qobject_cast<QLabel*>(navigator_->topPage())->text(), QStringLiteral("/match/1"));
}

TEST_F(NavigatorTest, SameRouteTwiceGetsItsOwnControllers) {
  go(navigator_->push("/match/1"));
  go(navigator_->push("/match/2"));
  EXPECT_EQ(registry_.get<RecordingController>().name(), QStringLiteral("/match/2"));

  navigator_->pop();

  EXPECT_EQ(registry_.get<RecordingController>().name(), QStringLiteral("/match/1"));
  EXPECT_FALSE(registry_.get<RecordingController>().isClosed());
}

TEST_F(NavigatorTest, ReplaceOffAllAndPopUntilEndTheRoutesTheyRemove) {
  auto replaced = navigator_->push("/match/1");
  go(navigator_->replace("/match/2"));
  EXPECT_EQ(locations(), (QStringList{"/", "/match/2"}));
  EXPECT_EQ(testsupport::runTask(std::move(replaced)), QVariant());
  EXPECT_TRUE(journal_->contains("/match/1:close"));

  go(navigator_->push("/a"));
  auto covered = navigator_->push("/b");
  go(navigator_->push("/c"));
  navigator_->popUntil([](const Route& route) { return route.location == "/a"; });
  EXPECT_EQ(locations(), (QStringList{"/", "/match/2", "/a"}));
  EXPECT_EQ(testsupport::runTask(std::move(covered)), QVariant());

  go(navigator_->offAll("/b"));
  EXPECT_EQ(locations(), QStringList{"/b"});
  EXPECT_TRUE(journal_->contains("/match/2:close"));
  EXPECT_EQ(registry_.size(), 0);
}

TEST_F(NavigatorTest, ObserversSeeEveryChangeOfTheTopRoute) {
  using Kind = RouteChange::Kind;
  go(navigator_->push("/a"));
  go(navigator_->replace("/b"));
  go(navigator_->push("/c"));
  navigator_->pop();
  go(navigator_->offAll("/a"));

  struct Seen {
    Kind kind;
    QString current;
    QString previous;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  for (const RouteChange& change : changes_) {
    seen.push_back({change.kind, change.current.location,
                    change.previous ? change.previous->location : QStringLiteral("-")});
  }
  const std::vector<Seen> expected{{Kind::Reset, "/", "-"},     {Kind::Push, "/a", "/"},
                                   {Kind::Replace, "/b", "/a"}, {Kind::Push, "/c", "/b"},
                                   {Kind::Pop, "/b", "/c"},     {Kind::Reset, "/a", "/b"}};
  EXPECT_TRUE(seen == expected);
  EXPECT_NE(changes_[1].current.id, changes_[2].current.id);
}

TEST_F(NavigatorTest, UnknownLocationShowsTheUnknownRoutePage) {
  go(navigator_->push("/nowhere?x=1"));

  const Route top = *navigator_->top();
  EXPECT_FALSE(top.matched);
  EXPECT_EQ(top.location, QStringLiteral("/nowhere?x=1"));
  EXPECT_NE(qobject_cast<NotFoundPage*>(navigator_->topPage()), nullptr);
}

TEST_F(NavigatorTest, BackAsksTheExitCheckAndHonoursPagesThatMayNotBePopped) {
  struct Case {
    QString location;
    bool allow;
    bool popped;
  };
  const Case cases[] = {
      {"/checked", false, false},
      {"/checked", true, true},
      {"/pinned", true, false},
      {"/a", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location.toStdString());
    go(navigator_->offAll("/"));
    go(navigator_->push(c.location));
    if (checkedPage_) {
      checkedPage_->allow = c.allow;
    }

    EXPECT_EQ(testsupport::runTask(navigator_->back()), c.popped);
    EXPECT_EQ(navigator_->depth(), c.popped ? 1 : 2);
    checkedPage_ = nullptr;
  }
  EXPECT_FALSE(testsupport::runTask(navigator_->back()));  // nothing under the root
}

TEST_F(NavigatorTest, BackPopsOnlyTheRouteWhoseExitCheckAgreed) {
  go(navigator_->push("/a"));
  go(navigator_->push("/checked"));
  checkedPage_->pending.emplace();
  auto back = navigator_->back();

  navigator_->pop();  // the route leaves while its check is still open
  checkedPage_->pending->complete(true);

  EXPECT_FALSE(testsupport::runTask(std::move(back)));
  EXPECT_EQ(navigator_->currentLocation(), QStringLiteral("/a"));
}

TEST_F(NavigatorTest, DestroyingTheNavigatorEndsPendingPushesAndClosesControllers) {
  auto pending = navigator_->push("/match/1");

  navigator_.reset();

  EXPECT_EQ(testsupport::runTask(std::move(pending)), QVariant());
  EXPECT_EQ(journal_->last(), QStringLiteral("/match/1:close"));
  EXPECT_EQ(registry_.size(), 0);
}

}  // namespace
}  // namespace routing
