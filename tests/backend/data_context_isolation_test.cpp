// The server runs in the test's process beside the client: it must keep its own registry and
// identity-map cache, or a read on one side would change the records of the other.

#include "backend/local_backend.h"
#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_context.h"
#include "tests/backend/backend_test_types.h"
#include "tests/backend/http_probe.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

#include <memory>

namespace backendtest {
namespace {

using json = nlohmann::ordered_json;

std::shared_ptr<TestCity> city(const QString& id, const QString& name) {
  auto made = std::make_shared<TestCity>();
  made->setFieldValue("id", id);
  made->setFieldValue("name", name);
  return made;
}

TEST(DataContextIsolationTest, TheServerAndTheClientNeverShareRegistryOrCache) {
  const testsupport::ScopedDataContext clientContext;
  zym::ZymDataClient& client = zym::ZymDataClient::client();
  client.registerDataItem(std::make_shared<TestCity>());
  const auto clientKazan = city("c1", "Kazan as the client knows it");
  client.addItemToCache(clientKazan);

  backend::LocalBackend server;
  registerTestTypes(server);
  std::shared_ptr<TestCity> serverPerm;
  server.registerTypes([&](zym::ZymDataClient& registry) {
    serverPerm = city("c2", "Perm as the server knows it");
    registry.addItemToCache(serverPerm);
  });
  ASSERT_TRUE(server.start());
  server.putRecord("TestCity", {{"id", "c1"}, {"name", "Kazan"}});

  // The server makes typed cities of id c1 for a save and a filtered read.
  HttpProbe http;
  const HttpResult saved = http.postJson(server.baseUrl() + "/Api/TestCity/Post",
                                         json::array({{{"id", "c1"}, {"name", "Kazan, saved"}}}));
  ASSERT_EQ(saved.status, 200) << saved.body.toStdString();
  zym::ZymCompare filter;
  filter.add("name", "Kazan, saved");
  const HttpResult read = http.postJson(server.baseUrl() + "/Api/TestCity",
                                        zym::ZymDataRequestParams({.compare = filter}).toJson());
  ASSERT_EQ(read.status, 200) << read.body.toStdString();
  EXPECT_EQ(read.json().at("results").size(), 1u);

  // The client's registry knows only its own type and its cached city is untouched.
  EXPECT_NE(&server.dataContext().client(), &client);
  EXPECT_FALSE(client.isRegistered(zym::ZymItemType::of<TestTeam>()));
  EXPECT_EQ(client.getItemsFromCacheTyped<TestCity>("c1"), clientKazan);
  EXPECT_EQ(clientKazan->stringValue("name"), QStringLiteral("Kazan as the client knows it"));
  EXPECT_EQ(client.getItemsFromCacheTyped<TestCity>("c2"), nullptr);

  // The server's registry keeps what it cached, and never the client's records.
  const zym::ZymDataContext::Scope serverScope(server.dataContext());
  zym::ZymDataClient& registry = zym::ZymDataClient::client();
  EXPECT_TRUE(registry.isRegistered(zym::ZymItemType::of<TestTeam>()));
  EXPECT_EQ(registry.getItemsFromCacheTyped<TestCity>("c2"), serverPerm);
  EXPECT_EQ(serverPerm->stringValue("name"), QStringLiteral("Perm as the server knows it"));
  EXPECT_NE(registry.getItemsFromCacheTyped<TestCity>("c1"), clientKazan);
}

}  // namespace
}  // namespace backendtest
