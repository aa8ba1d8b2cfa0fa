#include "platform/engine/method_channel.h"

#include "tests/platform/engine/directions.h"
#include "tests/platform/engine/same_value.h"
#include "tests/platform/engine/ui_queue.h"
#include "tests/support/event_loop.h"

#include <QDate>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using engine::ChannelBus;
using engine::MethodCall;
using engine::MethodChannel;
using engine::MethodReply;
using engine::MethodResult;
using enginetest::Direction;
using enginetest::onUiThread;
using enginetest::sameValue;
using testsupport::runTask;
using testsupport::waitUntil;

class MethodChannelTest : public ::testing::TestWithParam<Direction> {
 protected:
  void SetUp() override {
    caller_ = std::make_unique<MethodChannel>(enginetest::sendingSide(bus_, GetParam()), "match");
    callee_ = std::make_unique<MethodChannel>(enginetest::receivingSide(bus_, GetParam()), "match");
  }

  void TearDown() override {
    for (auto& worker : workers_) {
      worker.join();
    }
  }

  ChannelBus bus_;
  std::unique_ptr<MethodChannel> caller_;
  std::unique_ptr<MethodChannel> callee_;
  std::vector<std::thread> workers_;
};

ENGINETEST_BOTH_DIRECTIONS(MethodChannelTest);

TEST_P(MethodChannelTest, CallReachesTheHandlerAndTheValueComesBackOnTheUiThread) {
  const QVariantMap arguments{{"home", 2}, {"away", qlonglong(1)}, {"minute", 90.5}};
  std::optional<MethodCall> received;
  callee_->setMethodCallHandler([&](const MethodCall& call, MethodResult result) {
    received = call;
    result.success(QVariantList{"saved", qlonglong(3)});
  });
  std::optional<MethodReply> reply;
  bool replyOnUi = false;
  caller_->invokeMethod("saveScore", arguments, [&](MethodReply answer) {
    replyOnUi = onUiThread();
    reply = std::move(answer);
  });
  EXPECT_FALSE(received.has_value()) << "handled inside invokeMethod()";

  ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
  ASSERT_TRUE(received.has_value());
  EXPECT_EQ(received->method, "saveScore");
  EXPECT_TRUE(sameValue(arguments, received->arguments));
  ASSERT_TRUE(reply->isSuccess());
  EXPECT_TRUE(sameValue(QVariantList{"saved", qlonglong(3)}, reply->value));
  EXPECT_TRUE(replyOnUi);
}

struct AnswerCase {
  const char* name;
  MethodChannel::Handler handler;  // empty: no handler on the other side
  MethodReply expected;
};

TEST_P(MethodChannelTest, EveryWayOfAnsweringReachesTheCaller) {
  const QVariantMap details{{"field", "name"}, {"limit", qlonglong(40)}};
  const std::vector<AnswerCase> cases{
      {"success",
       [](const MethodCall&, MethodResult r) {
         r.success(QVariantMap{{"ok", true}});
       },
       MethodReply::success(QVariantMap{{"ok", true}})},
      {"success_without_value", [](const MethodCall&, MethodResult r) { r.success(); },
       MethodReply::success()},
      {"error", [&](const MethodCall&, MethodResult r) { r.error("invalid", "too long", details); },
       MethodReply::error("invalid", "too long", details)},
      {"throws", [](const MethodCall&, MethodResult) { throw std::runtime_error("boom"); },
       MethodReply::error("error", "boom")},
      {"throws_non_exception", [](const MethodCall&, MethodResult) { throw 42; },
       MethodReply::error("error", "unknown error")},
      {"value_the_codec_cannot_carry",
       [](const MethodCall&, MethodResult r) { r.success(QDate(2024, 1, 1)); },
       MethodReply::error("encode_error")},
      {"handler_says_not_implemented",
       [](const MethodCall&, MethodResult r) { r.notImplemented(); },
       MethodReply::notImplemented()},
      {"no_handler", {}, MethodReply::notImplemented()},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    callee_->setMethodCallHandler(c.handler);
    const MethodReply reply = runTask(caller_->call("m", 1));
    EXPECT_EQ(reply.kind, c.expected.kind);
    EXPECT_TRUE(sameValue(c.expected.value, reply.value));
    EXPECT_EQ(reply.errorCode, c.expected.errorCode);
    if (c.expected.errorCode != "encode_error") {  // its message is the codec's own text
      EXPECT_EQ(reply.errorMessage, c.expected.errorMessage);
    }
    EXPECT_TRUE(sameValue(c.expected.errorDetails, reply.errorDetails));
  }
}

TEST_P(MethodChannelTest, OnlyTheFirstAnswerCounts) {
  callee_->setMethodCallHandler([](const MethodCall&, MethodResult result) {
    const MethodResult copy = result;
    result.success(1);
    copy.error("late");
    result.success(2);
    copy.notImplemented();
  });
  std::vector<MethodReply> replies;
  caller_->invokeMethod("m", {}, [&](MethodReply reply) { replies.push_back(std::move(reply)); });
  ASSERT_TRUE(waitUntil([&] { return !replies.empty(); }));
  // A later call's reply comes after any stray second answer of the first.
  (void)runTask(caller_->call("m"));

  ASSERT_EQ(replies.size(), 1u);
  EXPECT_TRUE(replies[0].isSuccess());
  EXPECT_TRUE(sameValue(1, replies[0].value));
}

TEST_P(MethodChannelTest, AnswersRacingOnWorkerThreadsArriveOnceOnTheUiThread) {
  constexpr int kWorkers = 4;
  callee_->setMethodCallHandler([this](const MethodCall&, MethodResult result) {
    for (int i = 0; i < kWorkers; ++i) {
      workers_.emplace_back([result, i] { result.success(i); });
    }
  });
  std::vector<MethodReply> replies;
  bool replyOnUi = false;
  caller_->invokeMethod("m", {}, [&](MethodReply reply) {
    replyOnUi = onUiThread();
    replies.push_back(std::move(reply));
  });
  ASSERT_TRUE(waitUntil([&] { return !replies.empty(); }));
  for (auto& worker : workers_) {
    worker.join();
  }
  workers_.clear();
  (void)runTask(caller_->call("m"));
  for (auto& worker : workers_) {
    worker.join();
  }
  workers_.clear();

  ASSERT_EQ(replies.size(), 1u);
  EXPECT_TRUE(replies[0].isSuccess());
  EXPECT_EQ(replies[0].value.typeId(), QMetaType::Int);
  EXPECT_TRUE(replyOnUi);
}

TEST_P(MethodChannelTest, RemovedHandlerAnswersNotImplemented) {
  callee_->setMethodCallHandler([](const MethodCall&, MethodResult result) { result.success(1); });
  ASSERT_TRUE(runTask(caller_->call("m")).isSuccess());
  callee_->setMethodCallHandler({});
  EXPECT_TRUE(runTask(caller_->call("m")).isNotImplemented());
}

TEST_P(MethodChannelTest, DestroyedChannelRemovesItsHandler) {
  callee_->setMethodCallHandler([](const MethodCall&, MethodResult result) { result.success(1); });
  ASSERT_TRUE(runTask(caller_->call("m")).isSuccess());
  callee_.reset();
  EXPECT_TRUE(runTask(caller_->call("m")).isNotImplemented());
}

// Replacing a channel object is usually `channel = std::make_unique<MethodChannel>(...)`: the
// old object dies after the new one has set its handler and must leave that handler alone.
TEST_P(MethodChannelTest, AChannelDestroyedAfterAnotherTookItsNameLeavesTheNewerHandler) {
  callee_->setMethodCallHandler([](const MethodCall&, MethodResult result) { result.success(1); });
  auto newer =
      std::make_unique<MethodChannel>(enginetest::receivingSide(bus_, GetParam()), "match");
  newer->setMethodCallHandler([](const MethodCall&, MethodResult result) { result.success(2); });

  callee_.reset();
  const MethodReply reply = runTask(caller_->call("m"));
  ASSERT_TRUE(reply.isSuccess());
  EXPECT_EQ(reply.value.toInt(), 2);

  newer.reset();
  EXPECT_TRUE(runTask(caller_->call("m")).isNotImplemented());
}

TEST_P(MethodChannelTest, ArgumentsTheCodecCannotCarryFailLaterWithoutACall) {
  int handlerCalls = 0;
  callee_->setMethodCallHandler([&](const MethodCall&, MethodResult result) {
    ++handlerCalls;
    result.success();
  });
  std::optional<MethodReply> reply;
  caller_->invokeMethod("m", QVariantList{QDate(2024, 1, 1)},
                        [&](MethodReply answer) { reply = std::move(answer); });
  EXPECT_FALSE(reply.has_value()) << "answered inside invokeMethod()";

  ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
  EXPECT_TRUE(reply->isError());
  EXPECT_EQ(reply->errorCode, "encode_error");
  EXPECT_EQ(handlerCalls, 0);
}

}  // namespace
