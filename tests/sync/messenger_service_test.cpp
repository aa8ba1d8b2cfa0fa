// Starting, stopping and re-authenticating the embedded messenger once per session.
#include "sync/match_sync_controller.h"
#include "tests/support/event_loop.h"

#include "platform/runtime/errors.h"

#include <QCoroTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using offline_sync::MessengerService;

// A messenger runtime that records what the service asks of it; starts finish on the next
// turn of the event loop, as a real start would.
class RecordingRuntime final : public messenger::ZymMessengerRuntime {
 public:
  int inits = 0;
  int clears = 0;
  int disposes = 0;
  int reauthentications = 0;
  bool failNextInit = false;
  bool failClear = false;
  QString baseUrl;
  messenger::ZymMessengerTheme theme;
  QString language;

  QCoro::Task<> init(QString url, messenger::ZymMessengerTokenProvider,
                     messenger::ZymMessengerLocale locale,
                     messenger::ZymMessengerTheme colours) override {
    ++inits;
    baseUrl = url;
    theme = colours;
    language = locale.languageCode;
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    if (std::exchange(failNextInit, false)) throw std::runtime_error("start failed");
    co_return;
  }
  QCoro::Task<> clearOfflineCache() override {
    ++clears;
    if (failClear) throw std::runtime_error("cache locked");
    co_return;
  }
  QCoro::Task<> dispose() override {
    ++disposes;
    co_return;
  }
  QCoro::Task<> reauthenticate() override {
    ++reauthentications;
    co_return;
  }
};

QCoro::Task<> both(QCoro::Task<> first, QCoro::Task<> second) {
  co_await std::move(first);
  co_await std::move(second);
}

class MessengerServiceTest : public ::testing::Test {
 protected:
  MessengerServiceTest() {
    messenger::ZymMessenger::install(runtime);
    MessengerService::resetForTesting();
    MessengerService::configure(
        {[] { return QStringLiteral("https://chat.example.test"); },
         [] {
           return messenger::ZymMessengerTokenProvider(
               []() -> QCoro::Task<QString> { co_return QStringLiteral("token"); });
         },
         [] { return QStringLiteral("ms"); },
         [] {
           return offline_sync::MessengerAppColors{0xFF00AA00, 0xFFFFCC00, 0xFFCC0000, 0xFF202020,
                                                   0xFFEEEEEE};
         }});
  }
  ~MessengerServiceTest() override {
    MessengerService::resetForTesting();
    messenger::ZymMessenger::install(nullptr);
  }

  std::shared_ptr<RecordingRuntime> runtime = std::make_shared<RecordingRuntime>();
};

TEST_F(MessengerServiceTest, ConcurrentCallersShareOneStart) {
  testsupport::runTask(
      both(MessengerService::ensureInitialized(), MessengerService::ensureInitialized()));
  EXPECT_EQ(runtime->inits, 1);
  EXPECT_TRUE(MessengerService::isRunning());
  testsupport::runTask(MessengerService::ensureInitialized());
  EXPECT_EQ(runtime->inits, 1);
  EXPECT_EQ(runtime->baseUrl, "https://chat.example.test");
  EXPECT_EQ(runtime->language, "ms");
  EXPECT_EQ(runtime->theme.primary, 0xFF00AA00u);
  EXPECT_EQ(runtime->theme.onPrimary, 0xFF212121u);
  EXPECT_EQ(runtime->theme.onSecondary, 0xFF463B0Bu);
  EXPECT_EQ(runtime->theme.surface, 0xFF202020u);
  EXPECT_EQ(runtime->theme.onSurface, 0xFFEEEEEEu);
  EXPECT_EQ(runtime->theme.background, 0xFF121212u);
  EXPECT_EQ(runtime->theme.onBackground, 0xFFFFFFFFu);
}

TEST_F(MessengerServiceTest, AFailedStartIsForgottenSoTheNextCallStartsAgain) {
  runtime->failNextInit = true;
  EXPECT_THROW(testsupport::runTask(MessengerService::ensureInitialized()), std::runtime_error);
  EXPECT_FALSE(MessengerService::isRunning());
  testsupport::runTask(MessengerService::ensureInitialized());
  EXPECT_EQ(runtime->inits, 2);
  EXPECT_TRUE(MessengerService::isRunning());
}

TEST_F(MessengerServiceTest, WithoutAddressOrRuntimeTheStartFailsAndNothingIsRemembered) {
  MessengerService::configure({});
  EXPECT_THROW(testsupport::runTask(MessengerService::ensureInitialized()), runtime::StateError);
  messenger::ZymMessenger::install(nullptr);
  MessengerService::configure({[] { return QStringLiteral("https://chat.example.test"); },
                               [] { return messenger::ZymMessengerTokenProvider(); },
                               {},
                               {}});
  EXPECT_THROW(testsupport::runTask(MessengerService::ensureInitialized()), runtime::StateError);
  EXPECT_FALSE(MessengerService::isRunning());
}

TEST_F(MessengerServiceTest, SignOutClearsAndStopsOnceAndUserChangeReauthenticatesOnlyARunningOne) {
  testsupport::runTask(MessengerService::onUserChanged());
  testsupport::runTask(MessengerService::onLoggedOut());
  EXPECT_EQ(runtime->reauthentications, 0);
  EXPECT_EQ(runtime->clears, 0);

  testsupport::runTask(MessengerService::ensureInitialized());
  testsupport::runTask(MessengerService::onUserChanged());
  EXPECT_EQ(runtime->reauthentications, 1);
  testsupport::runTask(MessengerService::onLoggedOut());
  testsupport::runTask(MessengerService::onLoggedOut());
  EXPECT_EQ(runtime->clears, 1);
  EXPECT_EQ(runtime->disposes, 1);
  EXPECT_FALSE(MessengerService::isRunning());

  testsupport::runTask(MessengerService::ensureInitialized());
  EXPECT_EQ(runtime->inits, 2) << "a new session starts again";
}

TEST_F(MessengerServiceTest, AFailedCacheClearStillStopsTheMessengerThenReportsTheFailure) {
  testsupport::runTask(MessengerService::ensureInitialized());
  runtime->failClear = true;
  EXPECT_THROW(testsupport::runTask(MessengerService::onServerChanged()), std::runtime_error);
  EXPECT_EQ(runtime->disposes, 1);
  EXPECT_FALSE(MessengerService::isRunning());
}

}  // namespace
