#include "data_framework/db/local_db_storage.h"
#include "tests/data_framework/db/local_db_test_support.h"
#include "tests/support/event_loop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace zym {
namespace {

using nlohmann::ordered_json;

const QString kName = QStringLiteral("marnetto");
const QString kTable = QStringLiteral("Outbox");

class LocalDbStorageTest : public ::testing::Test {
 protected:
  [[nodiscard]] std::unique_ptr<LocalDbStorage> openStorage() {
    auto storage =
        std::make_unique<LocalDbStorage>(LocalDbOptions{dir_.path(), [this] { return nowMs_; }});
    storage->open(kName, {kTable});
    return storage;
  }
  [[nodiscard]] QString file(const QString& name) const {
    return dir_.path() + name + QStringLiteral(".sqlite");
  }
  static QStringList ids(LocalDbStorage& storage) {
    QStringList result;
    for (const auto& record : storage.table(kTable).readAll()) {
      result.append(record.id);
    }
    return result;
  }
  static void put(LocalDbStorage& storage, const QString& id) {
    storage.table(kTable).write(id, {{"id", id.toStdString()}});
  }
  static void putValue(LocalDbStorage& storage, const QString& id, int value) {
    storage.table(kTable).write(id, {{"id", id.toStdString()}, {"value", value}});
  }
  static int valueOf(LocalDbStorage& storage, const QString& id) {
    const auto record = storage.table(kTable).read(id);
    return record ? record->value("value", -1) : -1;
  }
  // Moves the store on, past the spacing between reinitialisations.
  bool reinitialize(LocalDbStorage& storage) {
    nowMs_ += LocalDbStorage::kReinitializationSpacingMs;
    return testsupport::runTask(storage.reinitialize());
  }

  QTemporaryDir dir_;
  qint64 nowMs_ = 1'000'000;
};

TEST(LocalDbStorageNamesTest, CollectionsAreNumberedFromTheSecond) {
  EXPECT_EQ(LocalDbStorage::collectionName(kName, 0), QStringLiteral("/marnetto"));
  EXPECT_EQ(LocalDbStorage::collectionName(kName, 1), QStringLiteral("/marnetto2"));
  EXPECT_EQ(LocalDbStorage::collectionName(kName, 9), QStringLiteral("/marnetto10"));
}

TEST_F(LocalDbStorageTest, CollectionsThatDoNotOpenAreSkippedAndLeftAlone) {
  // Their paths are taken by folders: they cannot be opened, but are not damaged either.
  for (const char* name : {"/marnetto", "/marnetto2", "/marnetto3"}) {
    ASSERT_TRUE(QDir().mkpath(file(QString::fromLatin1(name))));
  }
  auto storage = openStorage();
  EXPECT_TRUE(storage->isInitialized());
  EXPECT_TRUE(storage->isAvailable());
  EXPECT_EQ(storage->collectionIndex(), 3);
  EXPECT_EQ(storage->collection()->filePath(), file(QStringLiteral("/marnetto4")));
  EXPECT_EQ(storage->unopenedIndexes(), (std::set<int>{0, 1, 2}));
  ASSERT_EQ(storage->recoveryReports().size(), 3u);
  EXPECT_EQ(storage->recoveryReports()[0].kind, LocalDbRecoveryReport::Kind::notOpened);
  put(*storage, QStringLiteral("a"));

  EXPECT_TRUE(reinitialize(*storage));
  EXPECT_EQ(storage->collectionIndex(), 4);
  EXPECT_EQ(storage->collection()->filePath(), file(QStringLiteral("/marnetto5")));
  EXPECT_EQ(ids(*storage), QStringList{"a"});
  for (const char* name : {"/marnetto", "/marnetto2", "/marnetto3"}) {
    EXPECT_TRUE(QFileInfo(file(QString::fromLatin1(name))).isDir());
  }
}

TEST_F(LocalDbStorageTest, DamagedCollectionsAtStartAreKeptAsideAndReported) {
  const QByteArray garbage(2048, 'g');
  for (const char* name : {"/marnetto", "/marnetto2", "/marnetto3"}) {
    localdbtest::writeFile(file(QString::fromLatin1(name)), garbage);
  }
  auto storage = openStorage();
  EXPECT_TRUE(storage->isAvailable());
  EXPECT_EQ(storage->collectionIndex(), 0);
  ASSERT_EQ(storage->recoveryReports().size(), 3u);
  for (const LocalDbRecoveryReport& report : storage->recoveryReports()) {
    EXPECT_EQ(report.kind, LocalDbRecoveryReport::Kind::damaged);
    EXPECT_TRUE(report.moreMayBeLost);
    EXPECT_EQ(report.carriedInto, QStringLiteral("/marnetto"));
    EXPECT_TRUE(report.text().contains(QStringLiteral("an unknown number of records")));
  }
  for (const char* name : {"/marnetto.damaged-1", "/marnetto2.damaged-1", "/marnetto3.damaged-1"}) {
    EXPECT_EQ(localdbtest::readFile(file(QString::fromLatin1(name))), garbage) << name;
  }
  put(*storage, QStringLiteral("a"));
  EXPECT_TRUE(reinitialize(*storage));
  EXPECT_EQ(storage->collectionIndex(), 1);
  EXPECT_EQ(ids(*storage), QStringList{"a"});
}

TEST_F(LocalDbStorageTest, AMoveCarriesEveryRecordAndTheNextStartFindsThemAll) {
  {
    auto storage = openStorage();
    put(*storage, QStringLiteral("queued1"));
    put(*storage, QStringLiteral("queued2"));
    put(*storage, QStringLiteral("gone"));
    ASSERT_TRUE(reinitialize(*storage));
    EXPECT_EQ(storage->collectionIndex(), 1);
    EXPECT_EQ(ids(*storage), (QStringList{"queued1", "queued2", "gone"}));
    put(*storage, QStringLiteral("after"));
    storage->table(kTable).remove({QStringLiteral("gone")});
  }
  // The next start begins at the first collection again and brings the newest records back.
  {
    localdbtest::DebugLines debug;
    auto storage = openStorage();
    EXPECT_EQ(storage->collectionIndex(), 0);
    EXPECT_EQ(ids(*storage), (QStringList{"queued1", "queued2", "after"}));
    EXPECT_TRUE(debug.any(QStringLiteral("records of /marnetto2 carried back into /marnetto")));
    put(*storage, QStringLiteral("third run"));
  }
  // A record deleted in the moved collection stays deleted, and nothing is carried twice.
  auto storage = openStorage();
  EXPECT_EQ(storage->collectionIndex(), 0);
  EXPECT_EQ(ids(*storage), (QStringList{"queued1", "queued2", "after", "third run"}));
}

TEST_F(LocalDbStorageTest, AnOperationOnABrokenConnectionIsRepairedAndRunsAgain) {
  auto storage = openStorage();
  put(*storage, QStringLiteral("kept"));
  localdbtest::breakConnection(storage->collection()->connectionName());
  nowMs_ += LocalDbStorage::kReinitializationSpacingMs;

  int runs = 0;
  const auto read = testsupport::runTask(storage->withRepair<QStringList>(
      [&] {
        ++runs;
        return ids(*storage);
      },
      WhenRepairFails::giveDefault));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(read, QStringList{"kept"});
  EXPECT_EQ(storage->collectionIndex(), 1);

  // A write after the move lands in the new collection and is there after a restart.
  testsupport::runTask(storage->withRepair<void>([&] { put(*storage, QStringLiteral("new")); },
                                                 WhenRepairFails::rethrow));
  storage.reset();
  EXPECT_EQ(ids(*openStorage()), (QStringList{"kept", "new"}));
}

TEST_F(LocalDbStorageTest, WhenTheRepairFailsReadsGiveNothingAndWritesReportTheFailure) {
  auto storage = openStorage();
  put(*storage, QStringLiteral("kept"));
  ASSERT_TRUE(reinitialize(*storage));
  // Broken again right after a move: the next move is refused as too soon.
  localdbtest::breakConnection(storage->collection()->connectionName());
  nowMs_ += 200;

  EXPECT_TRUE(testsupport::runTask(storage->withRepair<QStringList>([&] { return ids(*storage); },
                                                                    WhenRepairFails::giveDefault))
                  .isEmpty());
  EXPECT_THROW(testsupport::runTask(storage->withRepair<void>(
                   [&] { put(*storage, QStringLiteral("lost?")); }, WhenRepairFails::rethrow)),
               LocalDbError);
  EXPECT_EQ(storage->collectionIndex(), 1);
  storage.reset();
  EXPECT_EQ(ids(*openStorage()), QStringList{"kept"});
}

TEST_F(LocalDbStorageTest, OtherFailuresPassOnWithoutAMove) {
  auto storage = openStorage();
  int runs = 0;
  EXPECT_THROW(testsupport::runTask(storage->withRepair<QStringList>(
                   [&] {
                     ++runs;
                     (void)storage->table(QStringLiteral("NotRegistered")).readAll();
                     return QStringList();
                   },
                   WhenRepairFails::giveDefault)),
               LocalDbError);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(storage->collectionIndex(), 0);
}

TEST_F(LocalDbStorageTest, MovesAreAtLeastHalfASecondApart) {
  auto storage = openStorage();
  EXPECT_TRUE(testsupport::runTask(storage->reinitialize()));
  EXPECT_EQ(storage->collectionIndex(), 1);
  nowMs_ += 200;
  EXPECT_FALSE(testsupport::runTask(storage->reinitialize()));
  EXPECT_EQ(storage->collectionIndex(), 1);
  nowMs_ += 300;
  EXPECT_TRUE(testsupport::runTask(storage->reinitialize()));
  EXPECT_EQ(storage->collectionIndex(), 2);
}

TEST_F(LocalDbStorageTest, AfterTheLastCollectionTheStoreIsOffUntilOpenedAgain) {
  auto storage = openStorage();
  put(*storage, QStringLiteral("survivor"));
  for (int index = 1; index < LocalDbStorage::kCollectionCount; ++index) {
    ASSERT_TRUE(reinitialize(*storage)) << index;
  }
  EXPECT_EQ(storage->collectionIndex(), 9);
  EXPECT_FALSE(reinitialize(*storage));
  EXPECT_FALSE(storage->isInitialized());
  EXPECT_FALSE(storage->isAvailable());
  EXPECT_THROW((void)storage->table(kTable), LocalDbError);

  // Opening again starts at the first collection and follows the moves to the records.
  storage->open(kName, {kTable});
  EXPECT_TRUE(storage->isAvailable());
  EXPECT_EQ(storage->collectionIndex(), 0);
  EXPECT_EQ(ids(*storage), QStringList{"survivor"});
}

// Moves a collection's file away and puts a folder in its place (a file that cannot be
// opened for now), and back.
class Unreachable final {
 public:
  explicit Unreachable(QString path) : path_(std::move(path)) {
    EXPECT_TRUE(QFile::rename(path_, path_ + QStringLiteral(".away")));
    EXPECT_TRUE(QDir().mkpath(path_));
  }
  ~Unreachable() {
    QDir(path_).removeRecursively();
    QFile::rename(path_ + QStringLiteral(".away"), path_);
  }
  Unreachable(const Unreachable&) = delete;
  Unreachable& operator=(const Unreachable&) = delete;

 private:
  QString path_;
};

TEST_F(LocalDbStorageTest, ANewerCollectionThatDoesNotOpenIsNeverOverwritten) {
  {
    auto storage = openStorage();
    put(*storage, QStringLiteral("old"));
    ASSERT_TRUE(reinitialize(*storage));
    put(*storage, QStringLiteral("newer"));
  }
  {
    const Unreachable away(file(QStringLiteral("/marnetto2")));
    localdbtest::DebugLines debug;
    auto storage = openStorage();
    EXPECT_EQ(storage->collectionIndex(), 0);
    EXPECT_EQ(ids(*storage), QStringList{"old"});
    ASSERT_EQ(storage->recoveryReports().size(), 1u);
    EXPECT_EQ(storage->recoveryReports()[0].kind, LocalDbRecoveryReport::Kind::notOpened);
    EXPECT_EQ(storage->recoveryReports()[0].collection, QStringLiteral("/marnetto2"));
    EXPECT_TRUE(debug.any(QStringLiteral("collection /marnetto2 did not open")));
    // A move passes it by.
    EXPECT_TRUE(reinitialize(*storage));
    EXPECT_EQ(storage->collectionIndex(), 2);
    EXPECT_EQ(ids(*storage), QStringList{"old"});
  }
  // Back again: its records are carried back.
  auto storage = openStorage();
  EXPECT_EQ(storage->collectionIndex(), 0);
  EXPECT_EQ(ids(*storage), (QStringList{"old", "newer"}));
  EXPECT_TRUE(storage->recoveryReports().empty());
}

TEST_F(LocalDbStorageTest, WritesMadeWhileANewerCollectionDidNotOpenSurviveItsCarryBack) {
  {
    auto storage = openStorage();
    put(*storage, QStringLiteral("a"));
    put(*storage, QStringLiteral("b"));
    putValue(*storage, QStringLiteral("shared"), 1);
    ASSERT_TRUE(reinitialize(*storage));
    // On the second collection.
    put(*storage, QStringLiteral("c"));
    putValue(*storage, QStringLiteral("shared"), 2);
    storage->table(kTable).remove({QStringLiteral("b")});
  }
  {
    // The next start cannot open the second collection and works on the first.
    const Unreachable away(file(QStringLiteral("/marnetto2")));
    auto storage = openStorage();
    ASSERT_EQ(storage->collectionIndex(), 0);
    ASSERT_EQ(ids(*storage), (QStringList{"a", "b", "shared"}));
    put(*storage, QStringLiteral("d"));
    putValue(*storage, QStringLiteral("shared"), 3);
    storage->table(kTable).remove({QStringLiteral("a")});
    // Deletion marks stay while a collection may hold older copies.
    EXPECT_GT(storage->collection()->deletionMarkCount(), 0);
  }
  // The start after opens both: record by record, the copy written last wins, deletions
  // included; nothing written on either side is lost.
  auto storage = openStorage();
  EXPECT_EQ(storage->collectionIndex(), 0);
  EXPECT_EQ(ids(*storage), (QStringList{"shared", "d", "c"}));
  EXPECT_EQ(valueOf(*storage, QStringLiteral("shared")), 3);
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("/marnetto2"))));
  EXPECT_EQ(storage->collection()->deletionMarkCount(), 0);
  storage.reset();
  // And the start after that has the same.
  EXPECT_EQ(ids(*openStorage()), (QStringList{"shared", "d", "c"}));
}

}  // namespace
}  // namespace zym
