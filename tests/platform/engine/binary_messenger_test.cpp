#include "platform/engine/binary_messenger.h"

#include "tests/platform/engine/directions.h"
#include "tests/platform/engine/ui_queue.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace {

using engine::BinaryMessenger;
using engine::BinaryReply;
using engine::ChannelBus;
using enginetest::Direction;
using enginetest::drainUiQueue;
using enginetest::onUiThread;
using testsupport::waitUntil;

class BinaryMessengerTest : public ::testing::TestWithParam<Direction> {
 protected:
  BinaryMessenger* sender() { return enginetest::sendingSide(bus_, GetParam()); }
  BinaryMessenger* receiver() { return enginetest::receivingSide(bus_, GetParam()); }

  ChannelBus bus_;
};

ENGINETEST_BOTH_DIRECTIONS(BinaryMessengerTest);

TEST_P(BinaryMessengerTest, MessageReachesTheOtherSideAndTheReplyComesBackLater) {
  QByteArray received;
  receiver()->setMessageHandler("ping", [&](const QByteArray& message, BinaryReply reply) {
    received = message;
    reply(QByteArray("pong\0", 5));
  });
  std::optional<std::optional<QByteArray>> reply;
  sender()->send("ping", QByteArray("\0hi", 3), [&](std::optional<QByteArray> answer) {
    EXPECT_TRUE(onUiThread());
    reply = std::move(answer);
  });
  EXPECT_TRUE(received.isNull()) << "delivered inside send()";

  ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
  EXPECT_EQ(received, QByteArray("\0hi", 3));
  EXPECT_EQ(*reply, QByteArray("pong\0", 5));
}

TEST_P(BinaryMessengerTest, NoHandlerOnTheOtherSideRepliesNothing) {
  // A handler on the sending side itself, or under another name, does not count.
  int wrongHandlerCalls = 0;
  sender()->setMessageHandler("ping", [&](const QByteArray&, BinaryReply reply) {
    ++wrongHandlerCalls;
    reply(QByteArray("x"));
  });
  receiver()->setMessageHandler("pong", [&](const QByteArray&, BinaryReply reply) {
    ++wrongHandlerCalls;
    reply(QByteArray("x"));
  });
  std::optional<std::optional<QByteArray>> reply;
  sender()->send("ping", QByteArray("1"),
                 [&](std::optional<QByteArray> answer) { reply = answer; });

  ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
  EXPECT_EQ(*reply, std::nullopt);
  EXPECT_EQ(wrongHandlerCalls, 0);
}

TEST_P(BinaryMessengerTest, SendFromAWorkerThreadIsDeliveredOnTheUiThread) {
  bool handledOnUi = false;
  receiver()->setMessageHandler("work", [&](const QByteArray&, BinaryReply reply) {
    handledOnUi = onUiThread();
    reply(QByteArray("done"));
  });
  std::optional<QByteArray> reply;
  bool replyOnUi = false;
  std::thread worker([&] {
    sender()->send("work", QByteArray("1"), [&](std::optional<QByteArray> answer) {
      replyOnUi = onUiThread();
      reply = answer;
    });
  });
  worker.join();

  ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
  EXPECT_TRUE(handledOnUi);
  EXPECT_TRUE(replyOnUi);
}

TEST(BinaryMessenger, ReplyAfterTheBusIsGoneIsDropped) {
  BinaryReply kept;
  int replies = 0;
  {
    ChannelBus bus;
    bus.appMessenger()->setMessageHandler(
        "slow", [&](const QByteArray&, BinaryReply reply) { kept = std::move(reply); });
    bus.platformMessenger()->send("slow", QByteArray("1"),
                                  [&](std::optional<QByteArray>) { ++replies; });
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(kept); }));
  }
  std::thread worker([&] { kept(QByteArray("late")); });
  worker.join();
  kept(QByteArray("late again"));
  ASSERT_TRUE(drainUiQueue());
  EXPECT_EQ(replies, 0);
}

TEST(BinaryMessenger, RemovedHandlerNoLongerReceives) {
  ChannelBus bus;
  int calls = 0;
  bus.appMessenger()->setMessageHandler("c", [&](const QByteArray&, BinaryReply reply) {
    ++calls;
    reply(QByteArray("x"));
  });
  bus.appMessenger()->setMessageHandler("c", {});
  std::optional<std::optional<QByteArray>> reply;
  bus.platformMessenger()->send("c", {}, [&](std::optional<QByteArray> answer) { reply = answer; });

  ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
  EXPECT_EQ(*reply, std::nullopt);
  EXPECT_EQ(calls, 0);
}

TEST(BinaryMessenger, PostToUiRunsOnTheUiThreadInOrder) {
  ChannelBus bus;
  std::vector<int> order;
  bool allOnUi = true;
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) {
      bus.platformMessenger()->postToUi([&, i] {
        allOnUi = allOnUi && onUiThread();
        order.push_back(i);
      });
    }
  });
  worker.join();
  ASSERT_TRUE(waitUntil([&] { return order.size() == 50; }));
  EXPECT_TRUE(allOnUi);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

}  // namespace
