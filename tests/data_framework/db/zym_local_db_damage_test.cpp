#include <gtest/gtest.h>

#include <QFileInfo>

#include "data_framework/db/zym_local_db.h"
#include "tests/data_framework/db/local_db_records_fixture.h"
#include "tests/data_framework/db/local_db_test_support.h"

// A damaged collection file, at start-up and under a running store: the store always ends up
// on a working collection with every record that can still be read, keeps the damaged file,
// says how many records were lost, and never takes a write it did not make.

namespace localdbtest {
namespace {

using zym::LocalDbError;
using zym::LocalDbRecoveryReport;
using zym::ZymRecordList;

constexpr int kRecords = 100;

class ZymLocalDbDamageTest : public LocalDbRecordsTest {
 protected:
  // A hundred squads, each value about 350 bytes: about eleven to a page. Each name holds
  // "marker-NNN" once, so a page's markers count its records.
  void storeHundredSquads() {
    auto store = openStore();
    ZymRecordList squads;
    for (int i = 0; i < kRecords; ++i) {
      squads.push_back(squad(QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0')),
                             QStringLiteral("marker-%1 ").arg(i, 3, 10, QLatin1Char('0')) +
                                 QString(300, QLatin1Char('x')),
                             i));
    }
    post(*store, squads);
  }  // closed: the log is written into the file

  [[nodiscard]] QString home() const { return file(QStringLiteral("/marnetto")); }
  [[nodiscard]] QString kept() const { return file(QStringLiteral("/marnetto.damaged-1")); }

  static qsizetype rowCount(const QString& filePath) {
    return zym::LocalDbCollection::open(filePath, {})->recordCount();
  }
};

TEST_F(ZymLocalDbDamageTest, AMoveOffADamagedFileCarriesWhatCanBeReadAndSaysWhatWasLost) {
  storeHundredSquads();
  auto store = openStore();
  std::vector<LocalDbRecoveryReport> heard;
  store->setRecoveryListener(
      [&heard](const LocalDbRecoveryReport& report) { heard.push_back(report); });
  // Under the running store: its connection goes and a page of the records' table is
  // overwritten; the next read meets both.
  breakConnection(store->storage().collection()->connectionName());
  const int onPage = damagePageHolding(home(), "marker-050", "marker-");
  ASSERT_GT(onPage, 0);
  const QByteArray damaged = readFile(home());

  DebugLines debug;
  const ZymRecordList items = request(*store);
  EXPECT_EQ(items.size(), static_cast<size_t>(kRecords - onPage));
  EXPECT_EQ(store->collectionIndex(), 1);
  EXPECT_TRUE(store->isAvailable());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].kind, LocalDbRecoveryReport::Kind::damaged);
  EXPECT_EQ(heard[0].recordsLost, onPage);
  EXPECT_FALSE(heard[0].moreMayBeLost);
  EXPECT_EQ(heard[0].recordsCarried, kRecords - onPage);
  EXPECT_EQ(heard[0].carriedInto, QStringLiteral("/marnetto2"));
  EXPECT_EQ(heard[0].keptAs, kept());
  EXPECT_EQ(store->recoveryReports().size(), 1u);
  EXPECT_TRUE(debug.any(QStringLiteral("%1 record(s) could not be read").arg(onPage)));
  // The damaged file is kept as it was, out of the numbered collections.
  EXPECT_EQ(readFile(kept()), damaged);
  EXPECT_FALSE(QFileInfo::exists(home()));

  post(*store, {squad("after", "After the move", 1)});
  store.reset();
  // The next start carries everything back into the first collection, and has nothing new
  // to report.
  store = openStore();
  EXPECT_EQ(store->collectionIndex(), 0);
  EXPECT_EQ(request(*store).size(), static_cast<size_t>(kRecords - onPage + 1));
  EXPECT_TRUE(store->recoveryReports().empty());
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("/marnetto2"))));
  EXPECT_EQ(readFile(kept()), damaged);
}

TEST_F(ZymLocalDbDamageTest, TwoOverlappingCallsOnADamagedFileShareOneMove) {
  storeHundredSquads();
  auto store = openStore();
  breakConnection(store->storage().collection()->connectionName());
  const int onPage = damagePageHolding(home(), "marker-020", "marker-");
  ASSERT_GT(onPage, 0);

  // Both are under way before either is awaited.
  auto reading = store->requestItems(std::make_shared<Squad>(), zym::ZymDataRequestParams());
  auto writing = store->postItems({squad("new", "Written meanwhile", 1)});
  testsupport::runTask(std::move(writing));
  const ZymRecordList items = testsupport::runTask(std::move(reading));
  EXPECT_EQ(items.size(), static_cast<size_t>(kRecords - onPage));
  EXPECT_EQ(store->collectionIndex(), 1);
  EXPECT_EQ(store->recoveryReports().size(), 1u);
  EXPECT_EQ(request(*store).size(), static_cast<size_t>(kRecords - onPage + 1));
}

TEST_F(ZymLocalDbDamageTest, AHostileDeepRowIsSkippedWithADebugLineAndStaysStored) {
  storeHundredSquads();
  // About 120 KB nested 60,000 levels deep, among good rows.
  putRawRow(home(), "Squad", "deep", hostileDeepRow("deep", 60'000));
  auto store = openStore();

  DebugLines debug;
  EXPECT_EQ(request(*store).size(), static_cast<size_t>(kRecords));
  EXPECT_TRUE(debug.any(QStringLiteral("record deep of table Squad is not readable JSON")));
  EXPECT_TRUE(testsupport::runTask(store->requestItems(std::make_shared<Squad>(),
                                                       zym::ZymDataRequestParams(
                                                           {.compare =
                                                                [] {
                                                                  zym::ZymCompare compare;
                                                                  compare.add(
                                                                      "id", QStringLiteral("deep"));
                                                                  return compare;
                                                                }()})))
                  .empty());
  // A move carries it verbatim: still stored, still skipped.
  EXPECT_TRUE(testsupport::runTask(store->reinitializeDatabase()));
  EXPECT_EQ(request(*store).size(), static_cast<size_t>(kRecords));
  store.reset();
  EXPECT_EQ(rowCount(file(QStringLiteral("/marnetto2"))), kRecords + 1);
}

// What start-up finds in the first collection's file.
struct DamageCase {
  const char* title;
  // Damages the file; gives how many records stay readable (-1: some, how many not fixed).
  std::function<int(const QString& filePath)> damage;
  // Whether the report can count the lost records exactly.
  bool countKnown;
  friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.title; }
};

class ZymLocalDbDamagedAtStartTest : public ZymLocalDbDamageTest,
                                     public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ZymLocalDbDamagedAtStartTest, WhatCanBeReadIsCarriedTheFileKeptAndTheLossReported) {
  storeHundredSquads();
  const int readable = GetParam().damage(home());
  const QByteArray damaged = readFile(home());

  DebugLines debug;
  auto store = openStore();
  // Still the first collection, never an empty next one.
  EXPECT_EQ(store->collectionIndex(), 0);
  EXPECT_TRUE(store->isAvailable());
  const ZymRecordList items = request(*store);
  if (readable >= 0) {
    EXPECT_EQ(items.size(), static_cast<size_t>(readable));
  } else {
    EXPECT_GT(items.size(), 0u);
    EXPECT_LT(items.size(), static_cast<size_t>(kRecords));
  }
  ASSERT_EQ(store->recoveryReports().size(), 1u);
  const LocalDbRecoveryReport& report = store->recoveryReports()[0];
  EXPECT_EQ(report.kind, LocalDbRecoveryReport::Kind::damaged);
  EXPECT_EQ(report.collection, QStringLiteral("/marnetto"));
  EXPECT_EQ(report.recordsCarried, static_cast<qsizetype>(items.size()));
  EXPECT_TRUE(report.lostRecords());
  if (GetParam().countKnown) {
    EXPECT_FALSE(report.moreMayBeLost);
    EXPECT_EQ(report.recordsLost, kRecords - static_cast<qsizetype>(items.size()));
  } else {
    EXPECT_TRUE(report.moreMayBeLost);
  }
  EXPECT_TRUE(debug.any(QStringLiteral("collection /marnetto is damaged")));
  EXPECT_TRUE(debug.any(QStringLiteral("could not be read")));
  EXPECT_EQ(report.keptAs, kept());
  EXPECT_TRUE(QFileInfo::exists(kept()));
  EXPECT_EQ(readFile(kept()), damaged);

  // The store works, and the next start neither repeats the report nor loses anything.
  post(*store, {squad("after", "Written after the repair", 1)});
  store.reset();
  store = openStore();
  EXPECT_EQ(store->collectionIndex(), 0);
  EXPECT_TRUE(store->recoveryReports().empty());
  EXPECT_EQ(request(*store).size(), items.size() + 1);
  EXPECT_EQ(readFile(kept()), damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, ZymLocalDbDamagedAtStartTest,
    ::testing::Values(DamageCase{"a_page_of_the_records_table",
                                 [](const QString& path) {
                                   return kRecords -
                                          damagePageHolding(path, "marker-050", "marker-");
                                 },
                                 true},
                      DamageCase{"two_pages_of_the_records_table",
                                 [](const QString& path) {
                                   return kRecords -
                                          damagePageHolding(path, "marker-010", "marker-") -
                                          damagePageHolding(path, "marker-090", "marker-");
                                 },
                                 true},
                      DamageCase{"the_header_file_is_not_a_database",
                                 [](const QString& path) {
                                   overwriteBytes(path, 0, 100);
                                   return 0;
                                 },
                                 false},
                      DamageCase{"the_schema_page_database_disk_image_is_malformed",
                                 [](const QString& path) {
                                   overwriteBytes(path, 100, kPageSize - 100);
                                   return 0;
                                 },
                                 false},
                      DamageCase{"truncated_to_half",
                                 [](const QString& path) {
                                   truncateFile(path,
                                                QFileInfo(path).size() / 2 / kPageSize * kPageSize);
                                   return -1;
                                 },
                                 // The index lies in the first half: it still lists every record.
                                 true},
                      DamageCase{"truncated_to_nothing",
                                 [](const QString& path) {
                                   truncateFile(path, 0);
                                   return 0;
                                 },
                                 false}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.title); });

TEST_F(ZymLocalDbDamageTest, AStoreThatRanOutOfCollectionsThrowsOnWrites) {
  auto store = openStore();
  post(*store, {squad("s1", "Kept", 1)});
  for (int index = 1; index < zym::LocalDbStorage::kCollectionCount; ++index) {
    nowMs_ += zym::LocalDbStorage::kReinitializationSpacingMs;
    ASSERT_TRUE(testsupport::runTask(store->reinitializeDatabase())) << index;
  }
  nowMs_ += zym::LocalDbStorage::kReinitializationSpacingMs;
  EXPECT_FALSE(testsupport::runTask(store->reinitializeDatabase()));
  EXPECT_FALSE(store->isAvailable());
  EXPECT_THROW(post(*store, {squad("s2", "Not written", 2)}), LocalDbError);
  store.reset();
  EXPECT_EQ(idsOf(request(*openStore())), QStringList{"s1"});
}

}  // namespace
}  // namespace localdbtest
