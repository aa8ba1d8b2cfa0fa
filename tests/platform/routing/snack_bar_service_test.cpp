#include "platform/routing/snack_bar_service.h"

#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace routing {
namespace {

using namespace std::chrono_literals;

// Keeps the waits that the service asks for, to be fired by the test.
class ManualScheduler {
 public:
  Scheduler scheduler() {
    return [this](std::chrono::milliseconds delay, QObject*, std::function<void()> action) {
      waits.push_back(Wait{delay, std::move(action)});
    };
  }

  struct Wait {
    std::chrono::milliseconds delay;
    std::function<void()> action;
  };
  std::vector<Wait> waits;
};

SnackBarMessage message(const QString& title, std::chrono::milliseconds duration) {
  SnackBarMessage message;
  message.title = title;
  message.text = title + QStringLiteral(" text");
  message.background = Qt::darkGreen;
  message.duration = duration;
  return message;
}

class SnackBarServiceTest : public ::testing::Test {
 protected:
  SnackBarServiceTest() {
    host_.resize(400, 300);
    host_.show();
  }

  [[nodiscard]] QString shown() const {
    return service_.current() ? service_.current()->title() : QStringLiteral("-");
  }

  QWidget host_;
  ManualScheduler timers_;
  SnackBarService service_{[this] { return &host_; }, timers_.scheduler()};
};

TEST_F(SnackBarServiceTest, ShowsOneMessageAtATimeEachForItsDuration) {
  service_.show(message("A", 1500ms));
  service_.show(message("B", 4000ms));

  EXPECT_EQ(shown(), QStringLiteral("A"));
  EXPECT_EQ(service_.pendingCount(), 1);
  ASSERT_EQ(timers_.waits.size(), 1u);
  EXPECT_EQ(timers_.waits[0].delay, 1500ms);
  SnackBar* bar = service_.current();
  EXPECT_EQ(bar->parentWidget(), &host_);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(Qt::darkGreen));
  EXPECT_LE(bar->geometry().bottom(), host_.height());
  EXPECT_GT(bar->width(), host_.width() / 2);

  timers_.waits[0].action();

  EXPECT_EQ(shown(), QStringLiteral("B"));
  EXPECT_EQ(service_.pendingCount(), 0);
  ASSERT_EQ(timers_.waits.size(), 2u);
  EXPECT_EQ(timers_.waits[1].delay, 4000ms);
  timers_.waits[1].action();
  EXPECT_EQ(shown(), QStringLiteral("-"));
}

TEST_F(SnackBarServiceTest, TimerOfADismissedMessageDoesNotCutTheNextShort) {
  service_.show(message("A", 1000ms));
  service_.show(message("B", 1000ms));
  QTest::mouseClick(service_.current(), Qt::LeftButton);  // a click dismisses A early
  EXPECT_EQ(shown(), QStringLiteral("B"));

  timers_.waits[0].action();  // A's time is up: B stays

  EXPECT_EQ(shown(), QStringLiteral("B"));
}

TEST_F(SnackBarServiceTest, ClearDropsWaitingMessages) {
  service_.show(message("A", 1000ms));
  service_.show(message("B", 1000ms));

  service_.clear();

  EXPECT_EQ(shown(), QStringLiteral("-"));
  EXPECT_EQ(service_.pendingCount(), 0);
}

TEST(SnackBarServiceHostTest, MessageGoesOnWhenItsHostIsDestroyed) {
  ManualScheduler timers;
  auto first = std::make_unique<QWidget>();
  QWidget second;
  QWidget* host = first.get();
  SnackBarService service([&host] { return host; }, timers.scheduler());
  service.show(message("A", 1000ms));
  service.show(message("B", 1000ms));

  host = &second;
  first.reset();

  ASSERT_NE(service.current(), nullptr);
  EXPECT_EQ(service.current()->title(), QStringLiteral("B"));
  EXPECT_EQ(service.current()->parentWidget(), &second);
}

}  // namespace
}  // namespace routing
