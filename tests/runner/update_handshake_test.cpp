#include "runner/update_handshake.h"

#include "platform/engine/app_context.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_view.h"  // before engine.h, which needs it
#include "platform/engine/method_channel.h"
#include "tests/runner/app_side_call.h"
#include "tests/runner/fake_update_library.h"
#include "tests/runner/library_thread.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Long enough that an answer within the test's wait cannot come from the time-out.
constexpr auto kNeverInTime = 60s;

// Hands install questions to the hand-shake as the window does, recording their ids; with
// forwarding off the questions stay unhandled.
class QuestionTarget final : public QObject {
 public:
  void setHandshake(runner::UpdateHandshake* handshake) { handshake_ = handshake; }
  void setForwarding(bool forward) { forward_ = forward; }
  [[nodiscard]] const std::vector<std::uint64_t>& ids() const { return ids_; }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != runner::InstallQuestionEvent::eventType()) {
      return QObject::event(event);
    }
    ids_.push_back(static_cast<runner::InstallQuestionEvent*>(event)->id());
    return !forward_ || handshake_->handleEvent(event);
  }

 private:
  runner::UpdateHandshake* handshake_ = nullptr;
  bool forward_ = true;
  std::vector<std::uint64_t> ids_;
};

bool isBool(const QVariant& value, bool expected) {
  return value.typeId() == QMetaType::Bool && value.toBool() == expected;
}

class UpdateHandshakeTest : public ::testing::Test {
 protected:
  UpdateHandshakeTest() { updater::setLoadedUpdateLibrary(&library_); }
  ~UpdateHandshakeTest() override { updater::setLoadedUpdateLibrary(nullptr); }

  void makeHandshake(std::chrono::milliseconds answerTimeout) {
    handshake_ = std::make_unique<runner::UpdateHandshake>(answerTimeout);
    target_.setHandshake(handshake_.get());
    handshake_->registerWith(engine_.messenger(), &target_);
  }

  engine::MethodReply callFromApp(const QString& method) {
    return runnertest::callAndWait(appChannel_, method);
  }

  // The application takes the question over; the library then holds the callback.
  void disableAutomaticChecks() {
    const auto reply = callFromApp(QStringLiteral("disableAutomaticChecks"));
    ASSERT_TRUE(reply.isSuccess());
    ASSERT_TRUE(isBool(reply.value, true));
    ASSERT_TRUE(library_.callback());
  }

  engine::Engine engine_{engine::EngineProject{}, [](engine::AppContext*) {}};
  engine::MethodChannel appChannel_{engine_.appContext()->messenger(), runner::kUpdaterChannel};
  runnertest::FakeUpdateLibrary library_;
  QuestionTarget target_;
  std::unique_ptr<runner::UpdateHandshake> handshake_;
};

// --- the question from the update library ------------------------------------------------

struct AppAnswerCase {
  const char* name;
  // Empty: the application has no handler on the channel.
  std::function<void(const engine::MethodResult&)> answer;
  int expected;
};

void PrintTo(const AppAnswerCase& c, std::ostream* out) { *out << c.name; }

class AppAnswerTest : public UpdateHandshakeTest,
                      public ::testing::WithParamInterface<AppAnswerCase> {};

TEST_P(AppAnswerTest, OnlyASuccessfulTrueAllowsShuttingDown) {
  makeHandshake(kNeverInTime);
  std::vector<engine::MethodCall> calls;
  if (GetParam().answer) {
    appChannel_.setMethodCallHandler(
        [&](const engine::MethodCall& call, const engine::MethodResult& result) {
          calls.push_back(call);
          GetParam().answer(result);
        });
  }
  disableAutomaticChecks();

  runnertest::LibraryThread question(library_.callback());
  ASSERT_TRUE(testsupport::waitUntil([&] { return question.done(); }));
  EXPECT_EQ(question.answer(), GetParam().expected);
  if (GetParam().answer) {
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, QStringLiteral("canInstallNow"));
    EXPECT_TRUE(calls[0].arguments.isNull());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppAnswerTest,
    ::testing::Values(
        AppAnswerCase{"true", [](const auto& result) { result.success(true); }, 1},
        AppAnswerCase{"false", [](const auto& result) { result.success(false); }, 0},
        AppAnswerCase{"text", [](const auto& result) { result.success(QStringLiteral("yes")); }, 0},
        AppAnswerCase{"null", [](const auto& result) { result.success(); }, 0},
        AppAnswerCase{"error", [](const auto& result) { result.error(QStringLiteral("busy")); }, 0},
        AppAnswerCase{"notImplemented", [](const auto& result) { result.notImplemented(); }, 0},
        AppAnswerCase{"noHandler", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateHandshakeTest, AnswerAfterTheTimeOutIsIgnored) {
  makeHandshake(100ms);
  std::optional<engine::MethodResult> late;
  appChannel_.setMethodCallHandler(
      [&](const engine::MethodCall&, const engine::MethodResult& result) {
        if (!late) {
          late.emplace(result);  // held past the time-out
          return;
        }
        // The late yes to the first question must not reach this one.
        late->success(true);
        result.success(false);
      });
  disableAutomaticChecks();

  {
    runnertest::LibraryThread first(library_.callback());
    ASSERT_TRUE(testsupport::waitUntil([&] { return first.done(); }));
    EXPECT_EQ(first.answer(), 0);
  }
  runnertest::LibraryThread second(library_.callback());
  ASSERT_TRUE(testsupport::waitUntil([&] { return second.done(); }));
  EXPECT_EQ(second.answer(), 0);
}

TEST_F(UpdateHandshakeTest, QuestionsAskedTogetherAreAnsweredIndependently) {
  makeHandshake(kNeverInTime);
  std::optional<engine::MethodResult> first;
  appChannel_.setMethodCallHandler(
      [&](const engine::MethodCall&, const engine::MethodResult& result) {
        if (!first) {
          first.emplace(result);  // still open when the second question arrives
          return;
        }
        result.success(false);
        first->success(true);
      });
  disableAutomaticChecks();

  runnertest::LibraryThread a(library_.callback());
  ASSERT_TRUE(testsupport::waitUntil([&] { return first.has_value(); }));
  runnertest::LibraryThread b(library_.callback());
  ASSERT_TRUE(testsupport::waitUntil([&] { return a.done() && b.done(); }));

  EXPECT_EQ(a.answer(), 1);
  EXPECT_EQ(b.answer(), 0);
  ASSERT_EQ(target_.ids().size(), 2u);
  EXPECT_EQ(target_.ids()[1], target_.ids()[0] + 1);
}

TEST_F(UpdateHandshakeTest, CloseAnswersAWaitingQuestionWithNo) {
  makeHandshake(kNeverInTime);
  target_.setForwarding(false);
  disableAutomaticChecks();

  runnertest::LibraryThread waiting(library_.callback());
  ASSERT_TRUE(testsupport::waitUntil([&] { return target_.ids().size() == 1; }));
  EXPECT_FALSE(waiting.done());
  handshake_->close();
  ASSERT_TRUE(testsupport::waitUntil([&] { return waiting.done(); }));
  EXPECT_EQ(waiting.answer(), 0);

  // Closed: later questions are not even posted.
  runnertest::LibraryThread after(library_.callback());
  ASSERT_TRUE(testsupport::waitUntil([&] { return after.done(); }));
  EXPECT_EQ(after.answer(), 0);
  EXPECT_EQ(target_.ids().size(), 1u);
}

TEST_F(UpdateHandshakeTest, QuestionDroppedByTheApplicationIsAnsweredNo) {
  makeHandshake(kNeverInTime);
  std::optional<engine::MethodResult> held;
  appChannel_.setMethodCallHandler(
      [&](const engine::MethodCall&, const engine::MethodResult& result) { held.emplace(result); });
  disableAutomaticChecks();

  runnertest::LibraryThread waiting(library_.callback());
  ASSERT_TRUE(testsupport::waitUntil([&] { return held.has_value(); }));
  EXPECT_FALSE(waiting.done());
  held.reset();  // as when the engine shuts down with the call unanswered
  ASSERT_TRUE(testsupport::waitUntil([&] { return waiting.done(); }));
  EXPECT_EQ(waiting.answer(), 0);
}

TEST(UpdateHandshakeWithoutTargetTest, AnswersNoAtOnce) {
  runner::UpdateHandshake handshake(kNeverInTime);
  runnertest::LibraryThread question([&] { return handshake.askCanShutDown(); });
  ASSERT_TRUE(testsupport::waitUntil([&] { return question.done(); }));
  EXPECT_EQ(question.answer(), 0);
}

// --- "disableAutomaticChecks" from the application ---------------------------------------

TEST_F(UpdateHandshakeTest, DisableWithoutUpdateLibraryRepliesFalseAndTouchesNothing) {
  updater::setLoadedUpdateLibrary(nullptr);
  makeHandshake(kNeverInTime);
  const auto reply = callFromApp(QStringLiteral("disableAutomaticChecks"));
  EXPECT_TRUE(reply.isSuccess());
  EXPECT_TRUE(isBool(reply.value, false));
  EXPECT_TRUE(library_.automaticSettings().empty());
  EXPECT_EQ(library_.callbackInstalls(), 0);
}

TEST_F(UpdateHandshakeTest, DisableTurnsAutomaticChecksOffEachTime) {
  makeHandshake(kNeverInTime);
  for (int i = 0; i < 2; ++i) {
    const auto reply = callFromApp(QStringLiteral("disableAutomaticChecks"));
    EXPECT_TRUE(reply.isSuccess());
    EXPECT_TRUE(isBool(reply.value, true)) << i;
  }
  EXPECT_EQ(library_.automaticSettings(), (std::vector<bool>{false, false}));
  EXPECT_FALSE(library_.automaticCheckForUpdates());
  EXPECT_EQ(library_.callbackInstalls(), 2);
}

TEST_F(UpdateHandshakeTest, OtherMethodsAreNotImplemented) {
  makeHandshake(kNeverInTime);
  for (const char* method : {"DisableAutomaticChecks", "canInstallNow", "checkForUpdates"}) {
    EXPECT_TRUE(callFromApp(QString::fromLatin1(method)).isNotImplemented()) << method;
  }
  EXPECT_TRUE(library_.automaticSettings().empty());
  EXPECT_EQ(library_.callbackInstalls(), 0);
}

}  // namespace
