#include "record_fixture.h"

#include "data_framework/records/zym_data_context.h"
#include "data_framework/records/zym_data_options.h"
#include "tests/support/scoped_data_context.h"

namespace recordtest {
namespace {

using zym::ZymItemType;

class DataContextTest : public RecordTest {};

TEST_F(DataContextTest, ANestedContextStartsEmptyAndTheOneBeforeComesBackWhole) {
  const auto kazan = cachedCity("c1", "Kazan");
  zym::ZymDataOptions::instance().setDateFormat(QStringLiteral("yyyy-MM-dd"));
  {
    testsupport::ScopedDataContext nested;
    EXPECT_EQ(&zym::ZymDataClient::client(), &nested.context().client());
    EXPECT_EQ(client().registeredDataItemsCount(), 0);
    EXPECT_FALSE(zym::ZymEnum::hasValues(ZymItemType::of<MatchState>()));
    EXPECT_EQ(client().getItemsFromCacheTyped<City>("c1"), nullptr);
    EXPECT_EQ(zym::ZymDataOptions::instance().dateFormat(), QStringLiteral("dd.MM.yy"));

    client().registerDataItem(std::make_shared<City>());
    cachedCity("c1", "Kazan of the nested context");
  }
  EXPECT_EQ(client().registeredDataItemsCount(), 10);
  EXPECT_EQ(zym::ZymEnum::fromValue<MatchState>(1)->name(), QStringLiteral("Live"));
  EXPECT_EQ(client().getItemsFromCacheTyped<City>("c1"), kazan);
  EXPECT_EQ(kazan->stringValue("name"), QStringLiteral("Kazan"));
  EXPECT_EQ(zym::ZymDataOptions::instance().dateFormat(), QStringLiteral("yyyy-MM-dd"));
}

TEST_F(DataContextTest, ARecordStaysUsableAfterItsContextIsGone) {
  std::shared_ptr<City> survivor;
  {
    const testsupport::ScopedDataContext shortLived;
    client().registerDataItem(std::make_shared<City>());
    survivor = cachedCity("c7", "Perm");
  }
  // Bound to the registry entry of the context it was made in, which it keeps alive.
  EXPECT_EQ(survivor->fieldList().names(), (QStringList{"id", "name"}));
  survivor->setFieldValue("name", QStringLiteral("Perm, renamed"));
  EXPECT_EQ(survivor->stringValue("name"), QStringLiteral("Perm, renamed"));
  EXPECT_EQ(client().getItemsFromCacheTyped<City>("c7"), nullptr);
}

}  // namespace
}  // namespace recordtest
