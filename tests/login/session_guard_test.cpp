// The expired-session guard: a 401 on the current session signs out in order and returns to
// "/login"; the re-login of the same user keeps the queued match data, another user's
// sign-in sets it aside for its owner instead of deleting it.
#include "login/session_guard.h"
#include "backend/local_backend.h"
#include "data_framework/transport/zym_unauthorized_dispatch.h"
#include "service/offline_start.h"
#include "sync/outbox/session_send_gate.h"
#include "tests/login/login_test_support.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

namespace {

using login::SessionGuard;
using login::SessionRelogin;
using offline_sync::SessionSendGate;
using namespace std::chrono_literals;

// Match data queued on this device, per user, as the outboxes will keep it.
class DeviceQueues final : public offline_sync::MatchEventQueues {
 public:
  QMap<QString, int> stored;    // user → queued events
  QMap<QString, int> setAside;  // user → events kept for that user's next sign-in
  QString owner;                // whose queue is the active one
  int memoryForgotten = 0;
  bool keepingFails = false;

  bool hasUndeliveredEvents() const override { return stored.value(owner) > 0; }
  QCoro::Task<> keepForNextSignIn(QString userId) override {
    if (keepingFails) throw std::runtime_error("storage locked");
    setAside[userId] += stored.take(owner);
    co_return;
  }
  QCoro::Task<> forgetMemory() override {
    ++memoryForgotten;
    co_return;
  }
  QCoro::Task<> forgetAll() override {
    stored.clear();
    co_return;
  }
};

class SessionGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionGuard::resetForTesting();
    SessionSendGate::resetForTesting();
    service::OfflineStart::instance().resetForTests();
    ASSERT_TRUE(server_.start());
    provider_ = testsupport::providerFor(server_);
    token_ = server_.issueToken(false, QStringLiteral("coach@example.org"));
    provider_->setToken(token_);
    provider_->setIsAnonymous(false);
    queues_ = std::make_shared<DeviceQueues>();
    queues_->owner = QStringLiteral("u1");
    offline_sync::MatchEventQueues::install(queues_);

    login::SessionGuardEnvironment env;
    env.currentUserId = [this]() -> std::optional<QString> { return userId_; };
    env.dataProvider = [this] { return provider_; };
    env.offlineStartInProgress = [this] { return offlineStart_; };
    env.warnUndeliveredEvents = [this]() -> QCoro::Task<bool> {
      ++warnings_;
      co_return true;
    };
    env.showExpiredNotice = [this](const QString& text) { notices_ << text; };
    env.currentRoute = [this] { return route_; };
    env.go = [this](const QString& route) {
      routes_ << route;
      route_ = route;
    };
    SessionGuard::configure(std::move(env));
    SessionGuard::install();
  }
  void TearDown() override {
    server_.stop();
    offline_sync::MatchEventQueues::install(nullptr);
    SessionGuard::resetForTesting();
    SessionSendGate::resetForTesting();
  }

  // An object-API read with the session's token that the server refuses with 401.
  void readWithExpiredSession() {
    server_.revokeToken(token_);
    server_.setRequireAuthorization(true);
    const QString url = server_.baseUrl() + QStringLiteral("/Api/TestTeam");
    try {
      (void)testsupport::runTask(provider_->baseRequestList(
          url, provider_->getAuthorizationHeader(), QStringLiteral("POST"),
          nlohmann::ordered_json::object(), url));
      ADD_FAILURE() << "the read was not refused";
    } catch (const zym::ZymApiException& e) {
      EXPECT_EQ(e.error().code, 401);
    }
    ASSERT_TRUE(testsupport::waitUntil([this] { return !routes_.isEmpty(); }));
    ASSERT_TRUE(testsupport::waitUntil([] { return !SessionGuard::isHandling(); }));
    server_.setRequireAuthorization(false);
  }

  void expectSignedOutKeeping(int queued) {
    EXPECT_EQ(routes_, QStringList{QStringLiteral("/login")});
    EXPECT_EQ(expiredUser(), QStringLiteral("u1"));
    EXPECT_TRUE(SessionSendGate::isSuspended());
    // The queue stays on the device; only its memory went.
    EXPECT_EQ(queues_->stored.value(QStringLiteral("u1")), queued);
    EXPECT_EQ(queues_->memoryForgotten, 1);
    // Signed out at the server and anonymous again.
    EXPECT_EQ(server_.requestsTo(QStringLiteral("/Api/Auth/Logout")).size(), 1u);
    EXPECT_TRUE(provider_->isAnonymous());
  }

  [[nodiscard]] std::optional<QString> expiredUser() const {
    return stores_.preferences()->getString(SessionRelogin::kPreferenceKey);
  }

  testsupport::ScopedDataContext context_;
  logintest::ScopedDeviceStores stores_;
  backend::LocalBackend server_;
  std::shared_ptr<zym::ZymDataProvider> provider_;
  std::shared_ptr<DeviceQueues> queues_;
  QString token_;
  std::optional<QString> userId_ = QStringLiteral("u1");
  bool offlineStart_ = false;
  int warnings_ = 0;
  QStringList notices_;
  QString route_ = QStringLiteral("/match_list");
  QStringList routes_;
};

// A 401 on the current session, with `queued` events of the user on the device.
TEST_F(SessionGuardTest, A401WithUndeliveredEventsWarnsKeepsTheQueueAndReturnsToLogin) {
  queues_->stored[QStringLiteral("u1")] = 3;
  readWithExpiredSession();
  EXPECT_EQ(warnings_, 1);
  EXPECT_TRUE(notices_.isEmpty());
  expectSignedOutKeeping(3);
}

TEST_F(SessionGuardTest, A401WithNothingQueuedShowsTheNoticeAndReturnsToLogin) {
  readWithExpiredSession();
  EXPECT_EQ(warnings_, 0);
  EXPECT_EQ(notices_,
            QStringList{QStringLiteral("Your session has expired, please sign in again")});
  expectSignedOutKeeping(0);
}

TEST_F(SessionGuardTest, TheSameUserBackKeepsTheQueueAndSendingResumes) {
  queues_->stored[QStringLiteral("u1")] = 2;
  readWithExpiredSession();
  bool resumed = false;
  SessionSendGate::onResumed([&resumed] { resumed = true; });

  testsupport::runTask(SessionGuard::onUserReady(QStringLiteral("u1")));
  EXPECT_TRUE(resumed);
  EXPECT_FALSE(SessionSendGate::isSuspended());
  EXPECT_FALSE(expiredUser().has_value());
  EXPECT_EQ(queues_->stored.value(QStringLiteral("u1")), 2);
  EXPECT_TRUE(queues_->setAside.isEmpty());
}

TEST_F(SessionGuardTest, AnotherUsersSignInSetsTheQueueAsideForItsOwner) {
  queues_->stored[QStringLiteral("u1")] = 2;
  readWithExpiredSession();

  // Setting aside fails: nothing is dropped and nothing goes out under the new account.
  queues_->keepingFails = true;
  EXPECT_TRUE(testsupport::runTask(SessionRelogin::onUserReady(QStringLiteral("u2"))));
  EXPECT_TRUE(SessionSendGate::isSuspended());
  EXPECT_EQ(expiredUser(), QStringLiteral("u1"));
  EXPECT_EQ(queues_->stored.value(QStringLiteral("u1")), 2);

  queues_->keepingFails = false;
  EXPECT_TRUE(testsupport::runTask(SessionRelogin::onUserReady(QStringLiteral("u2"))));
  EXPECT_FALSE(SessionSendGate::isSuspended());
  EXPECT_FALSE(expiredUser().has_value());
  EXPECT_EQ(queues_->setAside.value(QStringLiteral("u1")), 2);
  EXPECT_FALSE(queues_->stored.contains(QStringLiteral("u1")));
}

TEST_F(SessionGuardTest, NothingHappensDuringAnOfflineStartOrWhileAHandlingRuns) {
  offlineStart_ = true;
  testsupport::runTask(SessionGuard::handleSessionExpired());
  EXPECT_TRUE(routes_.isEmpty());
  EXPECT_FALSE(expiredUser().has_value());
  EXPECT_FALSE(SessionSendGate::isSuspended());

  // Two 401s at once: one handling, one sign-out.
  offlineStart_ = false;
  queues_->stored[QStringLiteral("u1")] = 1;
  server_.delayReplies(QStringLiteral("/Api/Auth/Logout"), 100ms);
  auto first = SessionGuard::handleSessionExpired();
  auto second = SessionGuard::handleSessionExpired();
  testsupport::runTask(std::move(second));
  testsupport::runTask(std::move(first));
  EXPECT_EQ(routes_, QStringList{QStringLiteral("/login")});
  EXPECT_EQ(warnings_, 1);
  EXPECT_EQ(server_.requestsTo(QStringLiteral("/Api/Auth/Logout")).size(), 1u);

  // Without the central controller nothing is changed.
  SessionGuard::resetForTesting();
  login::SessionGuardEnvironment none;
  none.currentUserId = [] { return std::optional<QString>(); };
  SessionGuard::configure(std::move(none));
  stores_.preferences()->remove(SessionRelogin::kPreferenceKey);
  testsupport::runTask(SessionGuard::handleSessionExpired());
  EXPECT_FALSE(expiredUser().has_value());
}

TEST_F(SessionGuardTest, APendingReloginHoldsSendingBackFromTheStart) {
  stores_.preferences()->setString(SessionRelogin::kPreferenceKey, QStringLiteral("u1"));
  SessionRelogin::restoreOnStart();
  EXPECT_TRUE(SessionSendGate::isSuspended());
  // Nobody pending: the first user's load opens the gate.
  stores_.preferences()->remove(SessionRelogin::kPreferenceKey);
  EXPECT_FALSE(testsupport::runTask(SessionRelogin::onUserReady(QStringLiteral("u9"))));
  EXPECT_FALSE(SessionSendGate::isSuspended());
}

TEST_F(SessionGuardTest, AnOrdinarySignOutStopsAtTheFirstFailingStep) {
  QStringList ran;
  SessionGuard::addClearStep({QStringLiteral("dashboard"),
                              login::SessionClearStep::WhenKeeping::runs,
                              [&ran](bool) -> QCoro::Task<> {
                                ran << QStringLiteral("dashboard");
                                throw std::runtime_error("disk full");
                                co_return;
                              }});
  SessionGuard::addClearStep({QStringLiteral("liveMatchResume"),
                              login::SessionClearStep::WhenKeeping::skipped,
                              [&ran](bool) -> QCoro::Task<> {
                                ran << QStringLiteral("liveMatchResume");
                                co_return;
                              }});
  queues_->stored[QStringLiteral("u1")] = 1;
  EXPECT_THROW(testsupport::runTask(SessionGuard::clearPreviousUserData()), std::runtime_error);
  EXPECT_EQ(ran, QStringList{QStringLiteral("dashboard")});
  EXPECT_TRUE(queues_->stored.isEmpty());  // the user signed out on purpose

  ran.clear();
  queues_->stored[QStringLiteral("u1")] = 1;
  testsupport::runTask(SessionGuard::clearPreviousUserData(true, true));
  EXPECT_EQ(ran, QStringList{QStringLiteral("dashboard")});  // logged, the next ran; skipped one
  EXPECT_EQ(queues_->stored.value(QStringLiteral("u1")), 1);
}

}  // namespace
