// The start of the central controller against a real local back-end: registration, the
// local store, the connect and the data load under the boot stage machine, then the first
// screen at the later of the splash end and the load end.
#include "backend/local_backend.h"
#include "data_framework/db/zym_local_db.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/requests/zym_local_db_access.h"
#include "data_framework/requests/zym_request_persistence.h"
#include "data_framework/transport/zym_request_outcome.h"
#include "data_framework/transport/zym_server_params.h"
#include "model/data_controller/data_controller.h"
#include "model/data_controller/type_registration.h"
#include "model/startup/data_controller_handoff.h"
#include "model/user_item.h"
#include "observability/boot_stages.h"
#include "platform/credentials/credential_store.h"
#include "platform/credentials/memory_credential_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/debug_print.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using observability::BootStage;
using observability::BootStages;

TEST(DataControllerStartTest, PassesTheBootStagesAndChoosesTheFirstScreen) {
  testsupport::ScopedDataContext context;
  QTemporaryDir folder;
  // The device store lives under the home folder: a private one for this test.
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", folder.path().toLocal8Bit());
  preferences::PreferenceStore::setInstance(
      preferences::PreferenceStore::open(folder.filePath(QStringLiteral("prefs.sqlite"))));
  credentials::CredentialStore::install(std::make_shared<credentials::MemoryCredentialStore>());
  QStringList log;
  const auto previousSink = runtime::setPrintSink([&log](const QString& line) { log << line; });

  backend::LocalBackend server;
  ASSERT_TRUE(server.start());
  server.registerTypes(
      [](zym::ZymDataClient& registry) { model::registerDataTypes(registry, nullptr); });
  server.putRecord(QStringLiteral("Tournament"),
                   {{"id", "3f1a9d52-0000-4000-8000-000000000001"}, {"name", "Spring Cup"}});
  zym::ZymServerOptions::setAvailableServers(std::make_shared<zym::ZymServerParams>(
      zym::ZymServerParams::Servers{{server.baseUrl(), QStringLiteral("test")}}, server.baseUrl()));
  zym::installRequestPersistence();
  zym::installLocalDbAccess();

  auto& stages = BootStages::instance();
  stages.begin(QStringLiteral("test"), QStringLiteral("1.0.0"));
  QList<BootStage> seen{stages.current().stage};
  QObject watcher;
  stages.view().subscribe(&watcher, [&seen](const observability::BootView& view) {
    if (seen.isEmpty() || seen.last() != view.stage) seen << view.stage;
  });

  auto controller = std::make_shared<model::DataController>();
  QStringList chosen;
  QObject::connect(controller.get(), &model::DataController::firstScreenChosen,
                   [&chosen](const QString& route, int) { chosen << route; });
  controller->start();

  ASSERT_TRUE(testsupport::waitUntil([&] { return controller->providerDataLoaded(); }, 30s))
      << log.join('\n').toStdString();
  EXPECT_TRUE(stages.isFinished());
  EXPECT_EQ(seen, (QList<BootStage>{BootStage::preparing, BootStage::connecting,
                                    BootStage::authorizing, BootStage::loadingData}));
  EXPECT_FALSE(stages.current().failure.has_value());
  // Every type was registered with the controller's provider before the connect.
  EXPECT_EQ(zym::ZymDataClient::client().registeredDataItemsCount(), 456);
  // The device store opened after the last registration, in the private home.
  EXPECT_TRUE(zym::ZymLocalDb::instance().isInitialized());
  EXPECT_TRUE(zym::ZymLocalDb::instance().isAvailable());
  EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("Documents"))).isEmpty());
  EXPECT_EQ(controller->provider()->serverUri(), server.baseUrl());
  EXPECT_TRUE(controller->provider()->isAnonymous());
  EXPECT_FALSE(server.requestsTo(QStringLiteral("/Api/Auth/AnonymousLogin")).empty());
  EXPECT_FALSE(server.requestsTo(QStringLiteral("/Api/UserItem")).empty());
  EXPECT_TRUE(log.contains(
      QRegularExpression(QStringLiteral(R"(^\[BOOT\] \+\d+ms  DONE \(init finished\)$)"))))
      << log.join('\n').toStdString();

  // The load ended first: the splash end decides, once.
  EXPECT_TRUE(chosen.isEmpty());
  model::DataControllerHandoff::splashAnimationFinished();
  ASSERT_TRUE(testsupport::waitUntil([&] { return !chosen.isEmpty(); }, 5s));
  EXPECT_EQ(chosen, QStringList{QStringLiteral("/companys-list")});
  ASSERT_TRUE(controller->lastFirstScreen().has_value());
  EXPECT_EQ(controller->lastFirstScreen()->rule, 1);
  testsupport::runTask(controller->_gotoMainPage());
  EXPECT_EQ(chosen.size(), 1);

  controller->close();
  controller.reset();
  runtime::setPrintSink(previousSink);
  zym::ZymRequestOutcome::observer() = nullptr;
  credentials::CredentialStore::install(nullptr);
  preferences::PreferenceStore::setInstance(nullptr);
  qputenv("HOME", home);
}

}  // namespace
