// The server list of the central controller: the server named in ZELVARO_SERVER_URL is a
// test server, used as given, never raced against the entry points or replaced.
#include "data_framework/transport/zym_server_params.h"
#include "model/data_controller/data_controller.h"
#include "platform/preferences/preference_store.h"
#include "service/server_entry_point.h"
#include "service/server_failover.h"
#include "service/server_hosts.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

class ServerListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    preferences::PreferenceStore::setInstance(
        preferences::PreferenceStore::open(folder_.filePath(QStringLiteral("prefs.sqlite"))));
    service::ServerHosts::resetForTests();
    service::ServerFailover::installProbe([this](QString base) -> QCoro::Task<service::ProbeTime> {
      probed_ << base;
      co_return std::chrono::microseconds(1000);
    });
  }
  void TearDown() override {
    qunsetenv("ZELVARO_SERVER_URL");
    service::ServerFailover::installProbe({});
    service::ServerHosts::resetForTests();
    preferences::PreferenceStore::setInstance(nullptr);
  }

  testsupport::ScopedDataContext context_;
  QTemporaryDir folder_;
  QStringList probed_;
};

TEST_F(ServerListTest, TheNamedServerIsATestServerThatTheSelectionKeeps) {
  auto entry = service::ServerEntryPoint::fromJson(
      {{"url", "https://main.zelvaro.app"}, {"gateway", "10.0.0.1"}});
  ASSERT_TRUE(entry);
  service::ServerHosts::setBuiltIn({*entry});
  qputenv("ZELVARO_SERVER_URL", "http://127.0.0.1:5077/");

  const auto& servers = model::DataController::availableServers();
  const QString test = QStringLiteral("http://127.0.0.1:5077");
  EXPECT_EQ(servers->currentServer(), test);
  EXPECT_EQ(servers->groupNameByAddress(test), QStringLiteral("test"));
  EXPECT_EQ(servers->groupNameByAddress(QStringLiteral("https://main.zelvaro.app")),
            QStringLiteral("main"));
  EXPECT_EQ(preferences::PreferenceStore::instance()->getString(
                service::ServerFailover::kSavedAddressKey),
            test);

  testsupport::runTask(service::ServerFailover::selectAvailable());
  EXPECT_EQ(servers->currentServer(), test);
  EXPECT_TRUE(probed_.isEmpty()) << probed_.join(',').toStdString();
}

TEST_F(ServerListTest, WithoutANamedServerTheFirstEntryPointIsCurrent) {
  auto first = service::ServerEntryPoint::fromJson(
      {{"url", "https://one.zelvaro.app"}, {"gateway", "10.0.0.1"}});
  auto second = service::ServerEntryPoint::fromJson(
      {{"url", "https://two.zelvaro.app"}, {"gateway", "10.0.0.2"}});
  ASSERT_TRUE(first && second);
  service::ServerHosts::setBuiltIn({*first, *second});
  qunsetenv("ZELVARO_SERVER_URL");

  const auto& servers = model::DataController::availableServers();
  EXPECT_EQ(servers->currentServer(), QStringLiteral("https://one.zelvaro.app"));
  for (const auto& [address, group] : servers->servers()) {
    EXPECT_EQ(group, QStringLiteral("main")) << address.toStdString();
  }
}

}  // namespace
