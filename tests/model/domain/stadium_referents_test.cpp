// Reading a stadium again with chosen references, against the local back-end.
#include "backend/local_backend.h"
#include "model/city_item.h"
#include "model/stadium_item.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

namespace modeltest {
namespace {

const QString kStadium = QStringLiteral("5a000000-0000-4000-8000-000000000001");
const QString kCity = QStringLiteral("c1700000-0000-4000-8000-000000000002");

class StadiumReferents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start());
    provider_ = testsupport::providerFor(server_);
    testsupport::registerTypes<model::StadiumItem, model::CityItem>(provider_, server_);
    server_.putRecord("CityItem", {{"id", kCity.toStdString()}, {"name", "Kazan"}});
    server_.putRecord("StadiumItem", {{"id", kStadium.toStdString()},
                                      {"name", "Central"},
                                      {"address", "Lenina 1"},
                                      {"cityId", kCity.toStdString()}});
  }
  void TearDown() override { server_.stop(); }

  testsupport::ScopedDataContext dataContext_;
  backend::LocalBackend server_;
  std::shared_ptr<zym::ZymDataProvider> provider_;
};

TEST_F(StadiumReferents, ReadsTheStadiumAgainWithTheNamedReferences) {
  auto stadium = std::make_shared<model::StadiumItem>();
  stadium->setId(kStadium);
  testsupport::runTask(stadium->refreshReferents({QStringLiteral("cityId")}));

  EXPECT_EQ(stadium->name(), QStringLiteral("Central"));
  EXPECT_EQ(stadium->address(), QStringLiteral("Lenina 1"));
  EXPECT_EQ(stadium->city()->name(), QStringLiteral("Kazan"));
  const auto requests = server_.requestsTo(QStringLiteral("/Api/StadiumItem"));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().json().at("ReadReferences"),
            nlohmann::ordered_json::array({"cityId"}));
}

}  // namespace
}  // namespace modeltest
