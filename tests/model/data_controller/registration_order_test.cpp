#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_enum.h"
#include "model/data_controller/type_registration.h"
#include "model/match_item.h"
#include "tests/support/scoped_data_context.h"

#include <QFile>
#include <QSet>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// The committed order: record types, then enumerations.
QStringList committedOrder() {
  QFile file(QStringLiteral(ZELVARO_MODEL_SCHEMA_DIR "/registration_order.json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const auto json = nlohmann::ordered_json::parse(file.readAll().toStdString());
  QStringList order;
  for (const auto& name : json.at("records"))
    order << QString::fromStdString(name.get<std::string>());
  for (const auto& name : json.at("enumerations"))
    order << QString::fromStdString(name.get<std::string>());
  return order;
}

class RegistrationOrderTest : public ::testing::Test {
 protected:
  testsupport::ScopedDataContext context_;
  std::shared_ptr<zym::ZymDataProvider> provider_ = std::make_shared<zym::ZymDataProvider>();
};

TEST_F(RegistrationOrderTest, EveryTypeOnceInTheCommittedOrder) {
  const QStringList committed = committedOrder();
  ASSERT_EQ(committed.size(), 456);
  EXPECT_EQ(model::dataTypeRegistrationOrder(), committed);

  auto& client = zym::ZymDataClient::client();
  model::registerDataTypes(client, provider_);
  const auto registered = client.registeredDataItems();
  QStringList names;
  for (const auto& prototype : registered) names << prototype->itemType().name();
  EXPECT_EQ(names, committed);
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
  for (const auto& prototype : registered) {
    SCOPED_TRACE(prototype->itemType().name().toStdString());
    EXPECT_EQ(client.getParamList(prototype->itemType()).remoteProvider, provider_);
  }
}

TEST_F(RegistrationOrderTest, AgainKeepsTheOrderAndOneEntryEach) {
  auto& client = zym::ZymDataClient::client();
  model::registerDataTypes(client, provider_);
  model::registerDataTypes(client, provider_);
  EXPECT_EQ(client.registeredDataItemsCount(), 456);
  QStringList names;
  for (const auto& prototype : client.registeredDataItems()) names << prototype->itemType().name();
  EXPECT_EQ(names, committedOrder());
}

TEST_F(RegistrationOrderTest, RecordsAreMadeAsTheHandWrittenClass) {
  auto& client = zym::ZymDataClient::client();
  model::registerDataTypes(client, provider_);
  EXPECT_NE(std::dynamic_pointer_cast<model::MatchItem>(
                client.getNewObjectByTypeName(QStringLiteral("MatchItem"))),
            nullptr);
  EXPECT_ANY_THROW((void)client.getTypeByName(QStringLiteral("MatchItemGenerated")));
  // Registering an enumeration fills its values.
  const auto results = client.getTypeByName(QStringLiteral("EResults"));
  EXPECT_EQ(client.enumValues()[results].values().size(), 3u);
}

}  // namespace
