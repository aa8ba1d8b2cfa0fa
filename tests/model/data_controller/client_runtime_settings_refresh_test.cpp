#include "model/data_controller/client_runtime_settings_refresh.h"

#include "backend/local_backend.h"
#include "backend/server_functions_api.h"
#include "data_framework/transport/zym_retry.h"
#include "model/data_controller/data_controller_generated.h"
#include "observability/client_runtime_settings.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

namespace {

using json = nlohmann::ordered_json;

TEST(RuntimeSettingsParse, EveryValueBecomesTextAndNullsAreDropped) {
  const auto table = model::parseClientRuntimeSettings({json{{"payment.rules", "[]"},
                                                             {"limit", 15},
                                                             {"on", true},
                                                             {"gone", nullptr},
                                                             {"server.reserveHosts", ""},
                                                             {"list", json::array({1, 2})}}});
  ASSERT_TRUE(table);
  EXPECT_EQ(table->value("payment.rules"), QStringLiteral("[]"));
  EXPECT_EQ(table->value("limit"), QStringLiteral("15"));
  EXPECT_EQ(table->value("on"), QStringLiteral("true"));
  EXPECT_EQ(table->value("list"), QStringLiteral("[1,2]"));
  EXPECT_FALSE(table->contains("gone"));
  EXPECT_TRUE(table->contains("server.reserveHosts"));

  EXPECT_FALSE(model::parseClientRuntimeSettings({}));
  EXPECT_FALSE(model::parseClientRuntimeSettings({json::array({1})}));
  EXPECT_FALSE(model::parseClientRuntimeSettings({json("text")}));
  EXPECT_TRUE(model::parseClientRuntimeSettings({json::object()})->isEmpty());
}

class RuntimeSettingsRefresh : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    provider = testsupport::providerFor(server);
    zym::ZymRetryClock::install(testsupport::noWait, [] { return 0.5; });
    controller.setProvider(provider);
    hooks.updateEntryPoints = [this](std::optional<QString> setting) -> QCoro::Task<> {
      entryPoints.push_back(setting);
      co_return;
    };
    hooks.updateReserve = [this](std::optional<QString> setting) -> QCoro::Task<> {
      reserve.push_back(setting);
      co_return;
    };
    hooks.leaveUnusable = [this]() -> QCoro::Task<> {
      ++leaveUnusableCalls;
      co_return;
    };
  }
  observability::ClientRuntimeSettings& settings() {
    return observability::ClientRuntimeSettings::instance();
  }

  testsupport::ScopedDataContext context;
  backend::LocalBackend server;
  std::shared_ptr<zym::ZymDataProvider> provider;
  model::DataControllerGenerated controller;
  model::RuntimeSettingsHooks hooks;
  std::vector<std::optional<QString>> entryPoints;
  std::vector<std::optional<QString>> reserve;
  int leaveUnusableCalls = 0;
};

TEST_F(RuntimeSettingsRefresh, TheTableIsStoredAndTheServerSettingsHandedOn) {
  server.serverFunctions().setRuntimeSettings(
      {{"server.entryPoints", "[{\"url\":\"https://a.zelvaro.app\"}]"},
       {"server.reserveHosts", ""},
       {"app.minClientVersion", 15}});
  testsupport::runTask(model::refreshClientRuntimeSettings(controller, hooks));
  EXPECT_TRUE(settings().loaded());
  EXPECT_EQ(settings().revision(), 1);
  EXPECT_EQ(settings().value("app.minClientVersion"), QStringLiteral("15"));
  // An empty text is stored, but reads as none and goes on as none.
  EXPECT_TRUE(settings().values().contains("server.reserveHosts"));
  EXPECT_FALSE(settings().value("server.reserveHosts"));
  ASSERT_EQ(entryPoints.size(), 1u);
  EXPECT_EQ(entryPoints[0], QStringLiteral("[{\"url\":\"https://a.zelvaro.app\"}]"));
  ASSERT_EQ(reserve.size(), 1u);
  EXPECT_FALSE(reserve[0]);
  EXPECT_TRUE(testsupport::waitUntil([&] { return leaveUnusableCalls == 1; }));

  // An empty object is stored too: the table empties and the revision grows.
  server.serverFunctions().setRuntimeSettings(json::object());
  testsupport::runTask(model::refreshClientRuntimeSettings(controller, hooks));
  EXPECT_TRUE(settings().values().isEmpty());
  EXPECT_EQ(settings().revision(), 2);
}

TEST_F(RuntimeSettingsRefresh, AFailureOrAnEmptyAnswerKeepsTheLastTable) {
  server.serverFunctions().setRuntimeSettings({{"payment.rules", "[]"}});
  testsupport::runTask(model::refreshClientRuntimeSettings(controller, hooks));
  ASSERT_EQ(settings().revision(), 1);

  server.failAlways("/Api/ClientRuntimeSettings", backend::BackendReply::error(503, "down"));
  testsupport::runTask(model::refreshClientRuntimeSettings(controller, hooks));
  server.clearScripts();
  server.serverFunctions().setRuntimeSettings(nullptr);
  testsupport::runTask(model::refreshClientRuntimeSettings(controller, hooks));
  EXPECT_EQ(settings().revision(), 1);
  EXPECT_EQ(settings().value("payment.rules"), QStringLiteral("[]"));
  EXPECT_EQ(entryPoints.size(), 1u);
}

}  // namespace
