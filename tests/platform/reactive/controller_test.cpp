#include "platform/reactive/controller.h"
#include "platform/reactive/completer.h"
#include "platform/reactive/controller_registry.h"
#include "platform/reactive/owner_scope.h"
#include "platform/runtime/errors.h"
#include "tests/platform/reactive/recording_controller.h"
#include "tests/support/event_loop.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace reactive {
namespace {

using namespace std::chrono_literals;
using testing::OtherController;
using testing::RecordingController;

class ControllerTest : public ::testing::Test {
 protected:
  std::unique_ptr<RecordingController> make(const QString& name) {
    return std::make_unique<RecordingController>(name, journal_);
  }

  std::shared_ptr<QStringList> journal_ = std::make_shared<QStringList>();
};

TEST_F(ControllerTest, LifeCycleRunsInitThenReadyOnTheNextTurnThenClose) {
  auto controller = make("c");
  controller->start();
  controller->start();
  EXPECT_EQ(*journal_, QStringList{"c:init"});
  EXPECT_FALSE(controller->isReady());

  ASSERT_TRUE(testsupport::waitUntil([&] { return controller->isReady(); }, 2s));
  controller->close();
  controller->close();

  EXPECT_EQ(*journal_, (QStringList{"c:init", "c:ready", "c:close"}));
  EXPECT_TRUE(controller->isClosed());
}

TEST_F(ControllerTest, ClosedBeforeReadyNeverBecomesReady) {
  auto controller = make("c");
  controller->start();
  controller->close();
  testsupport::spinFor(20ms);

  EXPECT_EQ(*journal_, (QStringList{"c:init", "c:close"}));
  EXPECT_FALSE(controller->isReady());
}

TEST_F(ControllerTest, RegistryFindsByTypeAndTag) {
  ControllerRegistry registry;
  registry.put(make("plain"));
  registry.put(make("tagged"), QStringLiteral("home"));
  registry.put(std::make_unique<OtherController>("other", journal_));

  ASSERT_NE(registry.find<RecordingController>(), nullptr);
  EXPECT_EQ(registry.find<RecordingController>()->name(), QStringLiteral("plain"));
  EXPECT_EQ(registry.get<RecordingController>(QStringLiteral("home")).name(),
            QStringLiteral("tagged"));
  EXPECT_EQ(registry.find<OtherController>()->name(), QStringLiteral("other"));
  EXPECT_EQ(registry.find<OtherController>(QStringLiteral("home")), nullptr);
  EXPECT_THROW((void)registry.get<OtherController>(QStringLiteral("home")), runtime::StateError);
  EXPECT_TRUE(registry.find<RecordingController>()->isStarted());
}

TEST_F(ControllerTest, LazyControllerIsMadeAndStartedOnFirstFind) {
  ControllerRegistry registry;
  int made = 0;
  registry.putLazy<RecordingController>([&] {
    ++made;
    return make("lazy");
  });

  EXPECT_TRUE(registry.contains<RecordingController>());
  EXPECT_EQ(made, 0);
  RecordingController* first = registry.find<RecordingController>();
  RecordingController* second = registry.find<RecordingController>();

  EXPECT_EQ(made, 1);
  EXPECT_EQ(first, second);
  EXPECT_EQ(*journal_, QStringList{"lazy:init"});
}

TEST_F(ControllerTest, PermanentControllerIsRemovedOnlyByForce) {
  ControllerRegistry registry;
  registry.put(make("session"), {}, Lifetime::Permanent);

  EXPECT_FALSE(registry.remove<RecordingController>());
  EXPECT_NE(registry.find<RecordingController>(), nullptr);
  EXPECT_TRUE(registry.remove<RecordingController>({}, true));
  EXPECT_EQ(registry.find<RecordingController>(), nullptr);
  EXPECT_EQ(journal_->last(), QStringLiteral("session:close"));
}

TEST_F(ControllerTest, ReleasingAnOwnerClosesItsControllersNewestFirstAndUncoversOlderOnes) {
  ControllerRegistry registry;
  registry.put(make("permanent"), QStringLiteral("p"), Lifetime::Permanent);
  {
    const OwnerScope scope(registry, 1);
    registry.put(make("route1"));
  }
  {
    const OwnerScope scope(registry, 2);
    registry.put(make("route2-master"));
    registry.put(std::make_unique<OtherController>("route2-detail", journal_));
    registry.put(make("route2-permanent"), QStringLiteral("p2"), Lifetime::Permanent);
  }
  EXPECT_EQ(registry.find<RecordingController>()->name(), QStringLiteral("route2-master"));
  journal_->clear();

  const auto released = registry.release(2);

  EXPECT_EQ(*journal_, (QStringList{"route2-detail:close", "route2-master:close"}));
  EXPECT_EQ(released.size(), 2u);
  EXPECT_EQ(registry.find<RecordingController>()->name(), QStringLiteral("route1"));
  EXPECT_EQ(registry.find<OtherController>(), nullptr);
  EXPECT_NE(registry.find<RecordingController>(QStringLiteral("p2")), nullptr);
  EXPECT_EQ(registry.size(), 3);
}

// A controller whose load resumes when the test answers it.
class LoadingController final : public Controller {
 public:
  [[nodiscard]] QCoro::Task<> load(Completer<int> answer) {
    const auto alive = keepAlive();
    const int value = co_await answer;
    if (isClosed()) {
      co_return;
    }
    loaded = value;
  }

  int loaded = 0;
};

TEST(ControllerCoroutineTest, ResumingAfterCloseDoesNothing) {
  ControllerRegistry registry;
  std::weak_ptr<Controller> watch;
  Completer<int> answer;
  {
    const OwnerScope scope(registry, 7);
    auto& controller = registry.put(std::make_unique<LoadingController>());
    watch = controller.keepAlive();
    auto running = controller.load(answer);
    Q_UNUSED(running);
  }

  { [[maybe_unused]] const auto released = registry.release(7); }
  ASSERT_FALSE(watch.expired());  // the suspended load keeps it
  answer.complete(5);
  const auto controller = std::static_pointer_cast<LoadingController>(watch.lock());
  ASSERT_TRUE(testsupport::waitUntil([&] { return watch.use_count() == 1; }, 2s));

  EXPECT_TRUE(controller->isClosed());
  EXPECT_EQ(controller->loaded, 0);
}

TEST(ControllerCoroutineTest, ResumingWhileOpenApplies) {
  LoadingController controller;
  controller.start();
  Completer<int> answer;

  auto running = controller.load(answer);
  answer.complete(5);
  EXPECT_EQ(controller.loaded, 0);  // resumed on the next turn, not inside complete
  testsupport::runTask(std::move(running));

  EXPECT_EQ(controller.loaded, 5);
}

}  // namespace
}  // namespace reactive
