#include "data_framework/db/zym_local_db.h"
#include "data_framework/records/zym_data_exception.h"
#include "data_framework/requests/zym_data_request.h"
#include "data_framework/requests/zym_local_db_access.h"
#include "tests/data_framework/requests/request_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace requesttest {
namespace {

using zym::ZymDataRequest;
using zym::ZymDataRequestParams;
using zym::ZymDataStorageType;
using zym::ZymRecordList;

class LocalStoreTest : public RequestTest {
 protected:
  void SetUp() override {
    RequestTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    db_ = std::make_unique<zym::ZymLocalDb>(zym::LocalDbOptions{dir_.path(), [] { return 0; }});
    testsupport::runTask(db_->init());
    zym::installLocalDbAccess(*db_);
  }

  template <class T>
  static std::shared_ptr<T> localRecord(const QString& id) {
    auto item = std::make_shared<T>();
    item->setStorageType(ZymDataStorageType::local);
    item->setId(id);
    return item;
  }

  QTemporaryDir dir_;
  std::unique_ptr<zym::ZymLocalDb> db_;
};

TEST_F(LocalStoreTest, ALocalReadFiltersLoadsReferentsFromTheStoreAndNeverCallsTheServer) {
  auto city = localRecord<RqCity>("c1");
  city->setFieldValue("name", QStringLiteral("Kazan"));
  testsupport::runTask(city->post());
  for (const char* id : {"t1", "t2"}) {
    auto item = localRecord<RqTeam>(QString::fromLatin1(id));
    item->setFieldValue("name", QStringLiteral("Team ") + id);
    item->setFieldValue("cityId", QStringLiteral("c1"));
    testsupport::runTask(item->post());
  }
  // Everything from the store itself, not from what the writes left in the cache.
  zym::ZymDataClient::client().itemsCacheByType(zym::ZymItemType::of<RqCity>()).clear();
  zym::ZymDataClient::client().itemsCacheByType(zym::ZymItemType::of<RqTeam>()).clear();

  zym::ZymCompare compare;
  compare.add("name", QStringLiteral("Team t2"));
  ZymDataRequest request = ZymDataRequest::of<RqTeam>(ZymDataStorageType::local);
  const ZymRecordList items =
      testsupport::runTask(request.requestItems(ZymDataRequestParams({.compare = compare})));

  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->id(), QStringLiteral("t2"));
  EXPECT_FALSE(items[0]->readFromServer());
  EXPECT_EQ(items[0]->storageType(), ZymDataStorageType::local);
  EXPECT_EQ(items[0]->getReferentAs<RqCity>("cityId")->stringValue("name"),
            QStringLiteral("Kazan"));
  EXPECT_EQ(cached<RqTeam>("t2"), items[0]);
  EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(LocalStoreTest, RowsOfALocalTablePartAreReadAgainWithTheirOwnReferents) {
  auto city = localRecord<RqCity>("c1");
  city->setFieldValue("name", QStringLiteral("Kazan"));
  testsupport::runTask(city->post());
  auto stored = localRecord<RqTeam>("t1");
  auto row = std::make_shared<RqPlayer>();
  row->setFieldValue("name", QStringLiteral("Ana"));
  row->setFieldValue("cityId", QStringLiteral("c1"));
  stored->players().addRow(row);
  testsupport::runTask(stored->post());
  zym::ZymDataClient::client().itemsCacheByType(zym::ZymItemType::of<RqCity>()).clear();

  ZymDataRequest request = ZymDataRequest::of<RqTeam>(ZymDataStorageType::local);
  const ZymRecordList items = testsupport::runTask(request.requestItems(
      ZymDataRequestParams(), {.loadReference = QStringList{"players.cityId"}}));

  ASSERT_EQ(items.size(), 1u);
  const auto players = std::static_pointer_cast<RqTeam>(items[0])->players().rows();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0]->stringValue("name"), QStringLiteral("Ana"));
  EXPECT_EQ(players[0]->getReferentAs<RqCity>("cityId")->stringValue("name"),
            QStringLiteral("Kazan"));
  EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(LocalStoreTest, GetByIdReadsTheStoredRecordAndFailsClearlyForAMissingOne) {
  auto stored = localRecord<RqTeam>("t1");
  stored->setFieldValue("name", QStringLiteral("Stored"));
  testsupport::runTask(stored->post());

  auto reread = localRecord<RqTeam>("t1");
  EXPECT_EQ(testsupport::runTask(reread->getById()), reread);
  EXPECT_EQ(reread->stringValue("name"), QStringLiteral("Stored"));
  EXPECT_EQ(reread->state(), zym::ZymDataItemState::fill);

  auto missing = localRecord<RqTeam>("t404");
  missing->setFieldValue("name", QStringLiteral("Mine"));
  missing->setState(zym::ZymDataItemState::edit);
  EXPECT_THROW(testsupport::runTask(missing->getById()), zym::ZymDataException);
  EXPECT_EQ(missing->stringValue("name"), QStringLiteral("Mine"));
  EXPECT_EQ(missing->state(), zym::ZymDataItemState::edit);
  EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(LocalStoreTest, WithoutAnInstalledStoreALocalReadFailsClearly) {
  zym::ZymLocalStoreAccess::install(nullptr);
  ZymDataRequest request = ZymDataRequest::of<RqTeam>(ZymDataStorageType::local);
  EXPECT_THROW(testsupport::runTask(request.requestItems()), zym::ZymDataException);
}

}  // namespace
}  // namespace requesttest
