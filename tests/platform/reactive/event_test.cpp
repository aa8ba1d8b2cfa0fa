#include "platform/reactive/event.h"

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace reactive {
namespace {

TEST(EventTest, BroadcastsInSubscriptionOrderUntilUnsubscribed) {
  Event<int> event;
  std::vector<QString> calls;
  const auto first =
      event.subscribe([&calls](int v) { calls.push_back(QStringLiteral("a%1").arg(v)); });
  event.subscribe([&calls](int v) { calls.push_back(QStringLiteral("b%1").arg(v)); });
  event.subscribe([&calls](int v) { calls.push_back(QStringLiteral("c%1").arg(v)); });

  event.broadcast(1);
  EXPECT_TRUE(event.unsubscribe(first));
  EXPECT_FALSE(event.unsubscribe(first));
  event.broadcast(2);

  EXPECT_EQ(calls, (std::vector<QString>{"a1", "b1", "c1", "b2", "c2"}));
  EXPECT_EQ(event.subscriberCount(), 2);
}

TEST(EventTest, ChangesDuringABroadcastApplyToTheRestOfIt) {
  Event<> event;
  std::vector<QString> calls;
  Event<>::Id third = 0;
  event.subscribe([&] {
    calls.push_back(QStringLiteral("first"));
    event.unsubscribe(third);  // not called any more, even now
    event.subscribe([&calls] { calls.push_back(QStringLiteral("late")); });
  });
  event.subscribe([&] { calls.push_back(QStringLiteral("second")); });
  third = event.subscribe([&] { calls.push_back(QStringLiteral("third")); });

  event.broadcast();
  EXPECT_EQ(calls, (std::vector<QString>{"first", "second"}));

  calls.clear();
  event.broadcast();
  EXPECT_EQ(calls.front(), QStringLiteral("first"));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), QStringLiteral("late")), 1);
}

TEST(EventTest, ContextBoundHandlerLeavesWithItsContext) {
  Event<> event;
  auto context = std::make_unique<QObject>();
  int calls = 0;
  event.subscribe(context.get(), [&calls] { ++calls; });

  event.broadcast();
  context.reset();
  event.broadcast();

  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.subscriberCount(), 0);
}

TEST(EventTest, HandlerMayDestroyTheEvent) {
  auto event = std::make_optional<Event<>>();
  int after = 0;
  event->subscribe([&event] { event.reset(); });
  event->subscribe([&after] { ++after; });

  event->broadcast();

  EXPECT_FALSE(event.has_value());
  EXPECT_EQ(after, 0);
}

}  // namespace
}  // namespace reactive
