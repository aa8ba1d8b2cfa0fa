#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "data_framework/db/local_db_collection.h"
#include "data_framework/db/zym_local_db.h"
#include "tests/data_framework/db/local_db_records_fixture.h"
#include "tests/data_framework/db/local_db_test_support.h"

// A write is on disk when postItems returns: a program killed right after it keeps the
// record. The writer program runs on a file system layer that loses every write not yet
// synced when the process dies (as a power cut would), so the test tells a store that syncs
// each commit (synchronous=FULL) from one that does not; the control case shows it does.

namespace localdbtest {
namespace {

struct Outcome {
  bool written = false;
  QString errors;
};

// Runs the writer, waits for its "written" line and kills it (SIGKILL) at once.
Outcome writeAndKill(const QString& directory, const QString& id, const QStringList& options) {
  QProcess process;
  process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/local_db_writer"),
                QStringList{directory, id} + options);
  Outcome outcome;
  if (!process.waitForStarted(10'000)) {
    outcome.errors = process.errorString();
    return outcome;
  }
  QByteArray out;
  while (!out.contains("\n") && process.state() == QProcess::Running) {
    process.waitForReadyRead(200);
    out += process.readAllStandardOutput();
  }
  outcome.written = out.startsWith("written " + id.toUtf8());
  process.kill();
  process.waitForFinished(10'000);
  outcome.errors = QString::fromLocal8Bit(process.readAllStandardError());
  return outcome;
}

std::optional<nlohmann::ordered_json> storedNote(const QString& directory, const QString& id) {
  auto collection = zym::LocalDbCollection::open(directory + QStringLiteral("/marnetto.sqlite"),
                                                 {QStringLiteral("DurableNote")});
  return collection->read(QStringLiteral("DurableNote"), id);
}

TEST(LocalDbDurabilityTest, ARecordIsKeptWhenTheProgramIsKilledRightAfterTheWriteReturned) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const Outcome outcome =
      writeAndKill(dir.path(), QStringLiteral("n1"), {QStringLiteral("--lose-unsynced-writes")});
  ASSERT_TRUE(outcome.written) << outcome.errors.toStdString();
  const auto note = storedNote(dir.path(), QStringLiteral("n1"));
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ((*note)["text"], "queued before the crash");
}

TEST(LocalDbDurabilityTest, ControlAStoreThatDoesNotSyncLosesTheRecordInTheSameTest) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const Outcome outcome = writeAndKill(
      dir.path(), QStringLiteral("n1"),
      {QStringLiteral("--lose-unsynced-writes"), QStringLiteral("--synchronous=NORMAL")});
  ASSERT_TRUE(outcome.written) << outcome.errors.toStdString();
  EXPECT_FALSE(storedNote(dir.path(), QStringLiteral("n1")).has_value());
}

// The pragmas of every connection the store writes through, wherever it opened it.
class LocalDbConnectionPragmaTest : public LocalDbRecordsTest {
 protected:
  static void expectDurable(zym::ZymLocalDb& store, const char* when) {
    const QString name = store.storage().collection()->connectionName();
    QSqlQuery query(QSqlDatabase::database(name, false));
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA synchronous")) && query.next()) << when;
    EXPECT_EQ(query.value(0).toInt(), 2) << when << ": synchronous is not FULL";
    query.finish();
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next()) << when;
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("wal")) << when;
  }
};

TEST_F(LocalDbConnectionPragmaTest, EveryConnectionSyncsEachCommitInWriteAheadMode) {
  {
    auto store = openStore();
    expectDurable(*store, "a new store");
    post(*store, {squad("s1", "A", 1)});
    breakConnection(store->storage().collection()->connectionName());
    ASSERT_EQ(request(*store).size(), 1u);  // moved to the next collection
    ASSERT_EQ(store->collectionIndex(), 1);
    expectDurable(*store, "after a move");
  }
  {
    auto store = openStore();  // carries the second collection back
    expectDurable(*store, "after a carry-back");
  }
  damagePageHolding(file(QStringLiteral("/marnetto")), "\"s1\"", "\"s1\"");
  auto store = openStore();  // a fresh file in place of the damaged one
  ASSERT_EQ(store->recoveryReports().size(), 1u);
  expectDurable(*store, "after replacing a damaged file");
}

}  // namespace
}  // namespace localdbtest
