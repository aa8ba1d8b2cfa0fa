#include "data_framework/db/local_db_storage.h"
#include "tests/data_framework/db/local_db_test_support.h"
#include "tests/support/event_loop.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zym {
namespace {

using nlohmann::ordered_json;

const QString kName = QStringLiteral("marnetto");
const QString kTable = QStringLiteral("Outbox");

class LocalDbStorageTest : public ::testing::Test {
 protected:
  [[nodiscard]] std::unique_ptr<LocalDbStorage> openStorage() {
    auto storage = std::make_unique<LocalDbStorage>(
        LocalDbOptions{dir_.path(), [this] { return nowMs_; }});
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
  const QByteArray garbage(2048, 'g');
  for (const char* name : {"/marnetto", "/marnetto2", "/marnetto3"}) {
    localdbtest::writeFile(file(QString::fromLatin1(name)), garbage);
  }
  auto storage = openStorage();
  EXPECT_TRUE(storage->isInitialized());
  EXPECT_TRUE(storage->isAvailable());
  EXPECT_EQ(storage->collectionIndex(), 3);
  EXPECT_EQ(storage->collection()->filePath(), file(QStringLiteral("/marnetto4")));
  put(*storage, QStringLiteral("a"));

  EXPECT_TRUE(reinitialize(*storage));
  EXPECT_EQ(storage->collectionIndex(), 4);
  EXPECT_EQ(storage->collection()->filePath(), file(QStringLiteral("/marnetto5")));
  EXPECT_EQ(ids(*storage), QStringList{"a"});
  for (const char* name : {"/marnetto", "/marnetto2", "/marnetto3"}) {
    EXPECT_EQ(localdbtest::readFile(file(QString::fromLatin1(name))), garbage);
  }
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

  EXPECT_TRUE(testsupport::runTask(storage->withRepair<QStringList>(
                                       [&] { return ids(*storage); },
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

TEST_F(LocalDbStorageTest, ANewerCollectionThatDoesNotOpenIsNeverOverwritten) {
  {
    auto storage = openStorage();
    put(*storage, QStringLiteral("old"));
    ASSERT_TRUE(reinitialize(*storage));
    put(*storage, QStringLiteral("newer"));
  }
  // The second collection becomes unreadable (here: replaced by a file that is no store).
  const QByteArray moved = localdbtest::readFile(file(QStringLiteral("/marnetto2")));
  localdbtest::writeFile(file(QStringLiteral("/marnetto2")), QByteArray(4096, 'x'));

  localdbtest::DebugLines debug;
  auto storage = openStorage();
  EXPECT_EQ(storage->collectionIndex(), 0);
  EXPECT_EQ(ids(*storage), QStringList{"old"});
  EXPECT_TRUE(debug.any(QStringLiteral("/marnetto2 holds newer records but does not open")));
  EXPECT_FALSE(reinitialize(*storage));
  EXPECT_EQ(localdbtest::readFile(file(QStringLiteral("/marnetto2"))), QByteArray(4096, 'x'));
  EXPECT_TRUE(reinitialize(*storage));
  EXPECT_EQ(storage->collectionIndex(), 2);
  EXPECT_FALSE(moved.isEmpty());
}

}  // namespace
}  // namespace zym
