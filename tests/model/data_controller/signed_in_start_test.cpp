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
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(SignedInStartTest, StoredTokenLoadsTheUserAndOpensTheRoleStartRoute) {
  testsupport::ScopedDataContext context;
  QTemporaryDir folder;
  // The device store lives under the home folder: a private one for this test.
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", folder.path().toLocal8Bit());
  preferences::PreferenceStore::setInstance(
      preferences::PreferenceStore::open(folder.filePath(QStringLiteral("prefs.sqlite"))));
  auto credentials = std::make_shared<credentials::MemoryCredentialStore>();
  credentials::CredentialStore::install(credentials);
  service::OfflineStart::instance().resetForTests();

  backend::LocalBackend server;
  ASSERT_TRUE(server.start());
  server.registerTypes(
      [](zym::ZymDataClient& registry) { model::registerDataTypes(registry, nullptr); });
  const QString userId = QStringLiteral("7d2f61c4-0000-4000-8000-00000000000a");
  server.putRecord(QStringLiteral("UserItem"), {{"id", userId.toStdString()},
                                                {"email", "organiser@example.org"},
                                                {"userType", 4},
                                                {"languageId", "en"}});
  const QString token = server.issueToken(false, QStringLiteral("organiser@example.org"));
  testsupport::runTask(credentials->write(QStringLiteral("marnetto_SERVER_URL_test"), token));
  zym::ZymServerOptions::setAvailableServers(std::make_shared<zym::ZymServerParams>(
      zym::ZymServerParams::Servers{{server.baseUrl(), QStringLiteral("test")}}, server.baseUrl()));
  zym::installRequestPersistence();
  zym::installLocalDbAccess();
  // The dashboards are on for this user: its start route, and a record for an offline start.
  model::StartupHooks::installed().dashboardEnabledFor = [](const zym::ZymDataItem&) {
    return true;
  };

  auto controller = std::make_shared<model::DataController>();
  QStringList chosen;
  QObject::connect(controller.get(), &model::DataController::firstScreenChosen,
                   [&chosen](const QString& route, int) { chosen << route; });
  // The splash ends first: the end of the load decides.
  controller->splashAnimationFinished();
  controller->start();
  ASSERT_TRUE(testsupport::waitUntil([&] { return !chosen.isEmpty(); }, 30s));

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

  controller->close();
  controller.reset();
  model::StartupHooks::installed() = {};
  zym::ZymRequestOutcome::observer() = nullptr;
  credentials::CredentialStore::install(nullptr);
  preferences::PreferenceStore::setInstance(nullptr);
  qputenv("HOME", home);
}

}  // namespace
