// A start with a stored sign-in token: the server confirms it, the user's record is loaded,
// the offline-start record is kept for the next start (the dashboards are on), and the start
// rules choose the role start route.
#include "backend/local_backend.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/requests/zym_local_db_access.h"
#include "data_framework/requests/zym_request_persistence.h"
#include "data_framework/transport/zym_request_outcome.h"
#include "data_framework/transport/zym_server_params.h"
#include "model/data_controller/data_controller.h"
#include "model/data_controller/startup_hooks.h"
#include "model/data_controller/type_registration.h"
#include "model/user_item.h"
#include "platform/credentials/credential_store.h"
#include "platform/credentials/memory_credential_store.h"
#include "platform/preferences/preference_store.h"
#include "service/offline_start.h"
#include "tests/model/data_controller_links/recording_pages.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A server with one signed-in user whose stored token the start presents.
class SignedInStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device store lives under the home folder: a private one for this test.
    qputenv("HOME", folder_.path().toLocal8Bit());
    preferences::PreferenceStore::setInstance(
        preferences::PreferenceStore::open(folder_.filePath(QStringLiteral("prefs.sqlite"))));
    credentials_ = std::make_shared<credentials::MemoryCredentialStore>();
    credentials::CredentialStore::install(credentials_);
    service::OfflineStart::instance().resetForTests();

    ASSERT_TRUE(server_.start());
    server_.registerTypes(
        [](zym::ZymDataClient& registry) { model::registerDataTypes(registry, nullptr); });
    server_.putRecord(QStringLiteral("UserItem"), {{"id", kUserId.toStdString()},
                                                   {"email", "organiser@example.org"},
                                                   {"userType", 4},
                                                   {"languageId", "en"}});
    const QString token = server_.issueToken(false, QStringLiteral("organiser@example.org"));
    testsupport::runTask(credentials_->write(QStringLiteral("marnetto_SERVER_URL_test"), token));
    zym::ZymServerOptions::setAvailableServers(std::make_shared<zym::ZymServerParams>(
        zym::ZymServerParams::Servers{{server_.baseUrl(), QStringLiteral("test")}},
        server_.baseUrl()));
    zym::installRequestPersistence();
    zym::installLocalDbAccess();
    // The dashboards are on for this user: its start route, and a record for an offline start.
    model::StartupHooks::installed().dashboardEnabledFor = [](const zym::ZymDataItem&) {
      return true;
    };
  }

  void TearDown() override {
    if (controller_) {
      controller_->close();
      controller_.reset();
    }
    model::StartupHooks::installed() = {};
    zym::ZymRequestOutcome::observer() = nullptr;
    credentials::CredentialStore::install(nullptr);
    preferences::PreferenceStore::setInstance(nullptr);
    qputenv("HOME", home_);
  }

  // Starts the controller after the splash has ended; the end of the load decides.
  void startAndWaitForFirstScreen() {
    controller_ = std::make_shared<model::DataController>();
    QObject::connect(controller_.get(), &model::DataController::firstScreenChosen,
                     [this](const QString& route, int) { chosen_ << route; });
    controller_->splashAnimationFinished();
    controller_->start();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !chosen_.isEmpty(); }, 30s));
  }

  inline static const QString kUserId = QStringLiteral("7d2f61c4-0000-4000-8000-00000000000a");
  testsupport::ScopedDataContext context_;
  QTemporaryDir folder_;
  const QByteArray home_ = qgetenv("HOME");
  std::shared_ptr<credentials::MemoryCredentialStore> credentials_;
  backend::LocalBackend server_;
  std::shared_ptr<model::DataController> controller_;
  QStringList chosen_;
};

TEST_F(SignedInStartTest, StoredTokenLoadsTheUserAndOpensTheRoleStartRoute) {
  startAndWaitForFirstScreen();
  const auto& controller = controller_;
  const QString userId = kUserId;
  auto& server = server_;
  auto& chosen = chosen_;

  EXPECT_FALSE(controller->provider()->isAnonymous());
  EXPECT_EQ(controller->currentUser()->id(), userId);
  EXPECT_EQ(controller->currentUser()->email(), QStringLiteral("organiser@example.org"));
  EXPECT_FALSE(server.requestsTo(QStringLiteral("/Api/Auth/CheckToken")).empty());
  EXPECT_TRUE(server.requestsTo(QStringLiteral("/Api/Auth/AnonymousLogin")).empty());
  EXPECT_EQ(chosen, QStringList{QStringLiteral("/dashboard")});
  ASSERT_TRUE(controller->lastFirstScreen().has_value());
  EXPECT_EQ(controller->lastFirstScreen()->rule, 9);

  // The next start may begin offline from this user's record.
  std::optional<service::OfflineStartRecord> record;
  ASSERT_TRUE(testsupport::waitUntil(
      [&] {
        record = testsupport::runTask(service::OfflineStartRecord::load());
        return record.has_value();
      },
      5s));
  EXPECT_EQ(record->userId, userId);
  EXPECT_EQ(record->userType, 4);
}

// A start link to a team, captured before the controller existed, opens the team's page
// once the user is loaded, instead of the role start route.
TEST_F(SignedInStartTest, APendingTeamLinkOpensTheTeamInsteadOfTheStartRoute) {
  const QString teamId = QStringLiteral("7d2f61c4-0000-4000-8000-0000000000b1");
  server_.putRecord(QStringLiteral("TeamItem"), {{"id", teamId.toStdString()}, {"name", "Reds"}});
  model::PendingStartLink::current().deepLinkTeamId = teamId;
  linkstest::RecordingPages pages;
  controller_ = std::make_shared<model::DataController>();
  controller_->links().pages().setTarget(&pages);
  QObject::connect(controller_.get(), &model::DataController::firstScreenChosen,
                   [this](const QString& route, int) { chosen_ << route; });
  EXPECT_TRUE(model::DataController::hasPendingStartIntent());
  controller_->splashAnimationFinished();
  controller_->start();
  ASSERT_TRUE(testsupport::waitUntil([&] { return !chosen_.isEmpty(); }, 30s));

  ASSERT_TRUE(controller_->lastFirstScreen().has_value());
  EXPECT_EQ(controller_->lastFirstScreen()->rule, 5);
  EXPECT_TRUE(pages.events.contains(QStringLiteral("open /team TeamItem ") + teamId))
      << pages.events.join(QStringLiteral(" | ")).toStdString();
  controller_->links().pages().setTarget(nullptr);
}

TEST_F(SignedInStartTest, ResetAllClearsTheLiveMatchMarkThenRunsTheResetsInOrder) {
  controller_ = std::make_shared<model::DataController>();
  QStringList order;
  controller_->addSelectionReset([&order] { order << QStringLiteral("news"); });
  controller_->addSelectionReset([&order] { order << QStringLiteral("players"); });
  controller_->setLiveMatchInProgress(true);
  controller_->resetAll();
  EXPECT_FALSE(controller_->liveMatchInProgress());
  EXPECT_EQ(order, (QStringList{QStringLiteral("news"), QStringLiteral("players")}));
}

}  // namespace
