#include "data_framework/db/zym_local_db.h"
#include "tests/data_framework/db/local_db_records_fixture.h"
#include "tests/data_framework/db/local_db_test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace localdbtest {
namespace {

using zym::LocalDbError;
using zym::ZymRecordList;

class ZymLocalDbRecoveryTest : public LocalDbRecordsTest {
 protected:
  static qsizetype rowCount(const QString& filePath) {
    auto collection = zym::LocalDbCollection::open(filePath, {});
    return collection->recordCount();
  }
};

TEST_F(ZymLocalDbRecoveryTest, AStorageFailureMovesToTheNextCollectionWithEveryRecord) {
  {
    auto store = openStore();
    auto queued = squad("q1", "Queued", 1);
    queued->members().addRow(member("Ana", 4));
    post(*store, {queued, squad("q2", "Queued too", 2)});
    breakConnection(store->storage().collection()->connectionName());

    // The read fails, the store moves on with the records and reads again.
    const ZymRecordList items = request(*store);
    ASSERT_EQ(idsOf(items), (QStringList{"q1", "q2"}));
    EXPECT_EQ(store->collectionIndex(), 1);
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("/marnetto2"))));
    EXPECT_EQ(std::dynamic_pointer_cast<Squad>(items[0])->members().length(), 1);
    post(*store, {squad("q3", "After the move", 3)});
  }
  // The next start begins at the first collection and still has everything.
  auto store = openStore();
  EXPECT_EQ(store->collectionIndex(), 0);
  EXPECT_EQ(idsOf(request(*store)), (QStringList{"q1", "q2", "q3"}));
  EXPECT_EQ(storedIds(*store, "SquadMember").size(), 1);
}

TEST_F(ZymLocalDbRecoveryTest, AReinitialisationNeverStartsFromAnEmptyCollection) {
  auto store = openStore();
  post(*store, {squad("q1", "Queued", 1)});
  EXPECT_TRUE(testsupport::runTask(store->reinitializeDatabase()));
  EXPECT_EQ(idsOf(request(*store)), QStringList{"q1"});
  // The old file keeps its records too (nothing deleted); the next start carries the newer
  // collection back into it and removes the newer file.
  EXPECT_EQ(rowCount(file(QStringLiteral("/marnetto"))), 1);
  store.reset();
  store = openStore();
  EXPECT_EQ(store->collectionIndex(), 0);
  EXPECT_EQ(idsOf(request(*store)), QStringList{"q1"});
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("/marnetto2"))));
  EXPECT_TRUE(store->recoveryReports().empty());
}

TEST_F(ZymLocalDbRecoveryTest, AFailureThatCannotBeRepairedIsReportedForWrites) {
  auto store = openStore();
  post(*store, {squad("q1", "Queued", 1)});
  ASSERT_TRUE(testsupport::runTask(store->reinitializeDatabase()));
  // Failing again at once: the next move is refused as too soon.
  breakConnection(store->storage().collection()->connectionName());
  nowMs_ += 100;
  EXPECT_THROW(post(*store, {squad("q2", "Lost?", 2)}), LocalDbError);
  EXPECT_THROW(testsupport::runTask(store->deleteItems({squad("q1", "", 0)})), LocalDbError);
  EXPECT_TRUE(request(*store).empty());
  store.reset();
  EXPECT_EQ(idsOf(request(*openStore())), QStringList{"q1"});
}

TEST_F(ZymLocalDbRecoveryTest, UnreadableRecordsAreSkippedAndNothingIsDeleted) {
  auto store = openStore();
  auto owner = squad("s1", "Falcons", 1);
  owner->members().addRow(member("Ana", 1));
  owner->members().addRow(member("Bo", 2));
  post(*store, {owner, squad("s2", "Kites", 2)});
  const QString brokenRow = owner->members().rows()[1]->id();
  const QString path = file(QStringLiteral("/marnetto"));
  runSql(path, QStringLiteral("UPDATE zym_records SET value = ? WHERE id = ?"),
         {QByteArray("{\"id\": \"broken"), brokenRow});
  putRawRow(path, "Squad", "corrupt", "not json at all");
  putRawRow(path, "Squad", "badstate", R"({"id":"badstate","name":"x","state":"zzz"})");
  putRawRow(path, "Squad", "baddate", R"({"id":"baddate","founded":"yesterday"})");
  const qsizetype stored = rowCount(path);

  DebugLines debug;
  const ZymRecordList items = request(*store);
  ASSERT_EQ(idsOf(items), (QStringList{"s1", "s2"}));
  EXPECT_TRUE(debug.any(QStringLiteral("record corrupt of table Squad is not readable JSON")));
  EXPECT_TRUE(debug.any(QStringLiteral("record badstate of table Squad does not make a record")));
  EXPECT_TRUE(debug.any(QStringLiteral("record baddate of table Squad does not make a record")));
  auto read = std::dynamic_pointer_cast<Squad>(items[0]);
  EXPECT_EQ(namesOf(read->members().activeRows()), QStringList{"Ana"});

  // Saving the record as it was read keeps the row it could not show.
  post(*store, {read});
  EXPECT_EQ(rowCount(path), stored);
  EXPECT_EQ(idsOf(request(*store)), (QStringList{"s1", "s2"}));
}

TEST_F(ZymLocalDbRecoveryTest, RowsOfAnUnregisteredTypeStayStoredWhileTheOwnerIsRead) {
  auto store = openStore();
  const QString path = file(QStringLiteral("/marnetto"));
  putRawRow(path, "Haunted", "h1", R"({"id":"h1","name":"Old hall","ghosts":["g1"]})");
  putRawRow(path, "Ghost", "g1", R"({"id":"g1"})");

  DebugLines debug;
  const auto items = testsupport::runTask(
      store->requestItems(std::make_shared<Haunted>(), zym::ZymDataRequestParams()));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->stringValue("name"), QStringLiteral("Old hall"));
  EXPECT_FALSE(items[0]->isTableLoaded("ghosts"));
  EXPECT_TRUE(debug.any(QStringLiteral("Haunted h1: table part ghosts left unloaded")));
  EXPECT_EQ(rowCount(path), 2);

  // Asking for an unregistered type itself is a programming fault, said plainly.
  try {
    (void)testsupport::runTask(
        store->requestItems(std::make_shared<Ghost>(), zym::ZymDataRequestParams()));
    FAIL() << "an unregistered type must not be read";
  } catch (const std::exception& error) {
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("Ghost"))) << error.what();
  }
  EXPECT_EQ(rowCount(path), 2);
}

TEST_F(ZymLocalDbRecoveryTest, AStoreThatCannotOpenAnswersEmptyAndRefusesWrites) {
  // Every collection's path is taken by something that is no file.
  for (int index = 0; index < zym::LocalDbStorage::kCollectionCount; ++index) {
    ASSERT_TRUE(QDir().mkpath(file(zym::LocalDbStorage::collectionName("marnetto", index))));
  }
  DebugLines debug;
  auto store = openStore();
  EXPECT_TRUE(store->isInitialized());
  EXPECT_FALSE(store->isAvailable());
  EXPECT_THROW(post(*store, {squad("s1", "Nowhere", 1)}), LocalDbError);
  EXPECT_THROW(testsupport::runTask(store->deleteItems({squad("s1", "", 0)})), LocalDbError);
  EXPECT_TRUE(request(*store).empty());
  EXPECT_TRUE(debug.any(QStringLiteral("record(s) of Squad not written")));
  EXPECT_TRUE(debug.any(QStringLiteral("no collection opens")));
}

}  // namespace
}  // namespace localdbtest
