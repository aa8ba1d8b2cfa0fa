#include "platform/engine/event_channel.h"

#include "tests/platform/engine/directions.h"
#include "tests/platform/engine/qt_printers.h"
#include "tests/platform/engine/same_value.h"
#include "tests/platform/engine/ui_queue.h"
#include "tests/support/event_loop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using engine::ChannelBus;
using engine::EventChannel;
using engine::EventSink;
using engine::EventSubscription;
using engine::MethodReply;
using engine::StreamError;
using engine::StreamHandler;
using enginetest::Direction;
using enginetest::drainUiQueue;
using enginetest::onUiThread;
using ::testing::ElementsAre;
using testsupport::waitUntil;

// What the producing side saw; the channel owns the handler, the test keeps this.
struct ProducerLog {
  std::vector<QString> calls;  // "listen <arguments>", "cancel <arguments>"
  std::unique_ptr<EventSink> sink;
  std::function<std::optional<StreamError>(std::unique_ptr<EventSink>&)> onListen;
};

class RecordingHandler final : public StreamHandler {
 public:
  explicit RecordingHandler(std::shared_ptr<ProducerLog> log) : log_(std::move(log)) {}

  std::optional<StreamError> onListen(const QVariant& arguments,
                                      std::unique_ptr<EventSink> sink) override {
    log_->calls.push_back("listen " + arguments.toString());
    if (log_->onListen) {
      return log_->onListen(sink);
    }
    log_->sink = std::move(sink);
    return std::nullopt;
  }

  std::optional<StreamError> onCancel(const QVariant& arguments) override {
    log_->calls.push_back("cancel " + arguments.toString());
    log_->sink.reset();
    return std::nullopt;
  }

 private:
  std::shared_ptr<ProducerLog> log_;
};

// What the consuming side received, in order.
struct ConsumerLog {
  std::vector<QString> entries;
  std::vector<MethodReply> errors;
  bool allOnUi = true;

  [[nodiscard]] EventChannel::EventCallback events() {
    return [this](const QVariant& event) {
      allOnUi = allOnUi && onUiThread();
      entries.push_back("event " + event.toString());
    };
  }
  [[nodiscard]] EventChannel::ErrorCallback errorEvents() {
    return [this](const MethodReply& error) {
      allOnUi = allOnUi && onUiThread();
      entries.push_back("error " + error.errorCode);
      errors.push_back(error);
    };
  }
  [[nodiscard]] EventChannel::DoneCallback done() {
    return [this] { entries.push_back("done"); };
  }
};

class EventChannelTest : public ::testing::TestWithParam<Direction> {
 protected:
  void SetUp() override {
    producer_ = std::make_unique<EventChannel>(enginetest::sendingSide(bus_, GetParam()), "goals");
    consumer_ =
        std::make_unique<EventChannel>(enginetest::receivingSide(bus_, GetParam()), "goals");
    producer_->setStreamHandler(std::make_unique<RecordingHandler>(log_));
  }

  [[nodiscard]] std::unique_ptr<EventSubscription> listen(const QVariant& arguments) {
    return consumer_->listen(arguments, received_.events(), received_.errorEvents(),
                             received_.done());
  }

  ChannelBus bus_;
  std::shared_ptr<ProducerLog> log_ = std::make_shared<ProducerLog>();
  ConsumerLog received_;
  std::unique_ptr<EventChannel> producer_;
  std::unique_ptr<EventChannel> consumer_;
};

ENGINETEST_BOTH_DIRECTIONS(EventChannelTest);

TEST_P(EventChannelTest, EventsErrorsAndTheEndArriveInOrder) {
  auto subscription = listen("match-7");
  ASSERT_TRUE(waitUntil([&] { return log_->sink != nullptr; }));
  EXPECT_THAT(log_->calls, ElementsAre("listen match-7"));

  const QVariantMap details{{"minute", 12}};
  log_->sink->success(1);
  log_->sink->error("offside", "flag up", details);
  log_->sink->success("two");
  log_->sink->endOfStream();

  ASSERT_TRUE(waitUntil([&] { return received_.entries.size() == 4; }));
  EXPECT_THAT(received_.entries, ElementsAre("event 1", "error offside", "event two", "done"));
  EXPECT_EQ(received_.errors[0].errorMessage, "flag up");
  EXPECT_TRUE(enginetest::sameValue(details, received_.errors[0].errorDetails));
  EXPECT_TRUE(received_.allOnUi);
}

TEST_P(EventChannelTest, DestroyingTheSubscriptionStopsEventsAndCancelsOnce) {
  auto subscription = listen("match-7");
  ASSERT_TRUE(waitUntil([&] { return log_->sink != nullptr; }));
  EventSink sink = *log_->sink;

  // Already on its way when the listener goes: still not delivered.
  sink.success("queued");
  subscription->cancel();
  subscription.reset();
  ASSERT_TRUE(waitUntil([&] { return log_->calls.size() >= 2; }));
  sink.success("after cancel");
  ASSERT_TRUE(drainUiQueue());

  EXPECT_THAT(log_->calls, ElementsAre("listen match-7", "cancel match-7"));
  EXPECT_TRUE(received_.entries.empty());
}

TEST_P(EventChannelTest, ListeningAgainReplacesTheOldListening) {
  auto subscription = listen("first");
  ASSERT_TRUE(waitUntil([&] { return log_->sink != nullptr; }));

  // The usual re-subscription: the new listening exists before the old one is destroyed.
  ConsumerLog second;
  subscription = consumer_->listen("second", second.events(), second.errorEvents(), second.done());
  ASSERT_TRUE(waitUntil([&] { return log_->calls.size() >= 3; }));
  ASSERT_TRUE(drainUiQueue());
  EXPECT_THAT(log_->calls, ElementsAre("listen first", "cancel first", "listen second"));

  ASSERT_NE(log_->sink, nullptr);
  log_->sink->success("for second");
  ASSERT_TRUE(waitUntil([&] { return !second.entries.empty(); }));
  EXPECT_THAT(second.entries, ElementsAre("event for second"));
  EXPECT_TRUE(received_.entries.empty());

  subscription.reset();
  ASSERT_TRUE(waitUntil([&] { return log_->calls.size() == 4; }));
  EXPECT_EQ(log_->calls.back(), "cancel second");
}

TEST_P(EventChannelTest, RefusedListenArrivesAsAnErrorAndIsNotCancelled) {
  struct RefusalCase {
    const char* name;
    std::function<std::optional<StreamError>(std::unique_ptr<EventSink>&)> onListen;
    const char* code;
    const char* message;
    QVariant details;
  };
  const std::vector<RefusalCase> cases{
      {"refused",
       [](auto&) {
         return StreamError{"denied", "no access", QVariantList{1}};
       },
       "denied", "no access", QVariantList{1}},
      {"throws",
       [](auto&) -> std::optional<StreamError> { throw std::runtime_error("camera gone"); },
       "error", "camera gone", QVariant()},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    log_->calls.clear();
    received_ = {};
    log_->onListen = c.onListen;
    auto subscription = listen("x");
    ASSERT_TRUE(waitUntil([&] { return !received_.errors.empty(); }));
    EXPECT_TRUE(received_.errors[0].isError());
    EXPECT_EQ(received_.errors[0].errorCode, c.code);
    EXPECT_EQ(received_.errors[0].errorMessage, c.message);
    EXPECT_TRUE(enginetest::sameValue(c.details, received_.errors[0].errorDetails));
    subscription.reset();
    ASSERT_TRUE(drainUiQueue());
    EXPECT_THAT(log_->calls, ElementsAre("listen x"));
  }
}

// The producing side replaced by a new channel object of the same name: the old one dies
// after the new one has set its stream handler and must leave that handler alone.
TEST_P(EventChannelTest, AChannelDestroyedAfterAnotherTookItsNameKeepsTheNewerStream) {
  auto newerLog = std::make_shared<ProducerLog>();
  auto newer = std::make_unique<EventChannel>(enginetest::sendingSide(bus_, GetParam()), "goals");
  newer->setStreamHandler(std::make_unique<RecordingHandler>(newerLog));
  producer_.reset();

  auto subscription = listen("match-7");
  ASSERT_TRUE(waitUntil([&] { return newerLog->sink != nullptr || !received_.errors.empty(); }));
  ASSERT_NE(newerLog->sink, nullptr) << "the listen found no stream handler";
  newerLog->sink->success(3);
  ASSERT_TRUE(waitUntil([&] { return !received_.entries.empty(); }));
  EXPECT_THAT(received_.entries, ElementsAre("event 3"));
  EXPECT_THAT(newerLog->calls, ElementsAre("listen match-7"));
  EXPECT_TRUE(log_->calls.empty());
}

TEST_P(EventChannelTest, ListenWithoutAStreamHandlerIsNotImplemented) {
  producer_->setStreamHandler(nullptr);
  auto subscription = listen("x");
  ASSERT_TRUE(waitUntil([&] { return !received_.errors.empty(); }));
  EXPECT_TRUE(received_.errors[0].isNotImplemented());
}

TEST_P(EventChannelTest, EventsFromAWorkerThreadArriveInOrderOnTheUiThread) {
  constexpr int kEvents = 200;
  std::thread worker;
  log_->onListen = [&worker](std::unique_ptr<EventSink>& sink) -> std::optional<StreamError> {
    worker = std::thread([sink = std::shared_ptr<EventSink>(std::move(sink))] {
      for (int i = 0; i < kEvents; ++i) {
        sink->success(i);
      }
      sink->endOfStream();
    });
    return std::nullopt;
  };
  auto subscription = listen({});
  ASSERT_TRUE(waitUntil([&] { return worker.joinable(); }));
  worker.join();

  ASSERT_TRUE(waitUntil([&] { return received_.entries.size() == kEvents + 1; }));
  for (int i = 0; i < kEvents; ++i) {
    ASSERT_EQ(received_.entries[i], QStringLiteral("event %1").arg(i));
  }
  EXPECT_EQ(received_.entries.back(), "done");
  EXPECT_TRUE(received_.allOnUi);
}

}  // namespace
