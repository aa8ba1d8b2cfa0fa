#include "data_framework/db/local_db_collection.h"
#include "data_framework/db/local_db_error.h"
#include "tests/data_framework/db/local_db_test_support.h"
#include "tests/support/scoped_data_context.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zym {
namespace {

using nlohmann::ordered_json;

QStringList idsOf(const std::vector<LocalDbRecord>& records) {
  QStringList ids;
  for (const auto& record : records) {
    ids.append(record.id);
  }
  return ids;
}

// About 210 bytes holding "row-NNN" once: about nineteen rows to a page.
std::string rowText(int i) {
  return QStringLiteral("row-%1 ").arg(i, 3, 10, QLatin1Char('0')).toStdString() +
         std::string(200, 'y');
}

class LocalDbCollectionTest : public ::testing::Test {
 protected:
  [[nodiscard]] QString path() const { return dir_.filePath(QStringLiteral("store.sqlite")); }
  [[nodiscard]] std::shared_ptr<LocalDbCollection> openStore(const QStringList& tables = {
                                                                 QStringLiteral("A"),
                                                                 QStringLiteral("B")}) const {
    return LocalDbCollection::open(path(), tables);
  }

  testsupport::ScopedDataContext dataContext_;
  QTemporaryDir dir_;
};

TEST_F(LocalDbCollectionTest, RecordsSurviveANewConnectionInTheOrderFirstWritten) {
  {
    auto store = openStore();
    store->write(QStringLiteral("A"), QStringLiteral("z"), {{"n", 1}});
    store->write(QStringLiteral("A"), QStringLiteral("a"), {{"n", 2}});
    store->write(QStringLiteral("A"), QStringLiteral("m"), {{"n", 3}});
    store->write(QStringLiteral("A"), QStringLiteral("z"), {{"n", 4}, {"x", 0.5}});
    store->write(QStringLiteral("B"), QStringLiteral("a"), {{"other", true}});
    EXPECT_TRUE(QFileInfo::exists(path() + QStringLiteral("-wal")));  // write-ahead log in use
  }
  auto reopened = openStore();
  const auto records = reopened->readAll(QStringLiteral("A"));
  EXPECT_EQ(idsOf(records), (QStringList{"z", "a", "m"}));
  EXPECT_EQ(records[0].value, (ordered_json{{"n", 4}, {"x", 0.5}}));
  EXPECT_TRUE(records[0].value["n"].is_number_integer());
  EXPECT_EQ(idsOf(reopened->readAll(QStringLiteral("B"))), QStringList{"a"});
  EXPECT_EQ(reopened->read(QStringLiteral("B"), QStringLiteral("a")),
            (ordered_json{{"other", true}}));
  EXPECT_FALSE(reopened->read(QStringLiteral("B"), QStringLiteral("z")).has_value());
}

TEST_F(LocalDbCollectionTest, ReadByIdsGivesEachStoredRecordOnceInTheOrderWritten) {
  auto store = openStore();
  QStringList many;
  store->transaction([&] {
    for (int i = 0; i < 1000; ++i) {
      const QString id = QStringLiteral("id%1").arg(i);
      many.append(id);
      store->write(QStringLiteral("A"), id, {{"i", i}});
    }
  });
  EXPECT_EQ(idsOf(store->read(QStringLiteral("A"), {"id999", "missing", "id5", "id1", "id5"})),
            (QStringList{"id1", "id5", "id999"}));
  // More ids than one statement takes.
  QStringList reversed(many.rbegin(), many.rend());
  EXPECT_EQ(idsOf(store->read(QStringLiteral("A"), reversed)), many);
  EXPECT_TRUE(store->read(QStringLiteral("B"), many).empty());
}

TEST_F(LocalDbCollectionTest, UnreadableRowsAreSkippedWithADebugLineAndStayStored) {
  {
    auto store = openStore();
    store->write(QStringLiteral("A"), QStringLiteral("good1"), {{"n", 1}});
  }
  localdbtest::putRawRow(path(), QStringLiteral("A"), QStringLiteral("broken"), "{\"n\": 1,");
  localdbtest::putRawRow(path(), QStringLiteral("A"), QStringLiteral("list"), "[1, 2]");
  localdbtest::putRawRow(path(), QStringLiteral("A"), QStringLiteral("empty"), "");
  auto store = openStore();
  store->write(QStringLiteral("A"), QStringLiteral("good2"), {{"n", 2}});

  localdbtest::DebugLines debug;
  EXPECT_EQ(idsOf(store->readAll(QStringLiteral("A"))), (QStringList{"good1", "good2"}));
  EXPECT_EQ(idsOf(store->read(QStringLiteral("A"), {"broken", "good2", "list"})),
            QStringList{"good2"});
  EXPECT_FALSE(store->read(QStringLiteral("A"), QStringLiteral("empty")).has_value());
  EXPECT_TRUE(debug.any(QStringLiteral("[zym_data] local store: record broken of table A")));
  EXPECT_TRUE(debug.any(QStringLiteral("record list of table A is not a JSON map")));
  EXPECT_TRUE(debug.any(QStringLiteral("record empty of table A")));
  // Nothing was removed: the bad rows are still there for whoever can repair them.
  EXPECT_EQ(store->recordCount(), 5);
}

TEST_F(LocalDbCollectionTest, TableNamesAreBoundValuesNeverStatementText) {
  const QStringList names = {QStringLiteral("Robert\"); DROP TABLE zym_records; --"),
                             QStringLiteral("x' OR '1'='1"), QStringLiteral("two words"),
                             QStringLiteral("Матч")};
  auto store = openStore(names);
  for (const QString& name : names) {
    store->write(name, QStringLiteral("id"), {{"table", name.toStdString()}});
  }
  for (const QString& name : names) {
    const auto records = store->readAll(name);
    ASSERT_EQ(records.size(), 1u) << name.toStdString();
    EXPECT_EQ(records[0].value["table"], name.toStdString());
  }
  EXPECT_EQ(store->recordCount(), names.size());
}

TEST_F(LocalDbCollectionTest, ATableTheCollectionWasNotOpenedWithIsAClearError) {
  auto store = openStore();
  store->write(QStringLiteral("A"), QStringLiteral("kept"), {{"n", 1}});
  try {
    store->write(QStringLiteral("Unregistered"), QStringLiteral("x"), {{"n", 1}});
    FAIL() << "writing to an unknown table must fail";
  } catch (const LocalDbError& error) {
    EXPECT_TRUE(error.message().contains(QStringLiteral("\"Unregistered\"")));
    EXPECT_TRUE(error.message().contains(QStringLiteral("no such table")));
    EXPECT_FALSE(isRecoverableLocalDbError(error));
  }
  EXPECT_THROW((void)store->readAll(QStringLiteral("Unregistered")), LocalDbError);
  store->addTableNames({QStringLiteral("Unregistered")});
  store->write(QStringLiteral("Unregistered"), QStringLiteral("x"), {{"n", 1}});
  EXPECT_EQ(store->recordCount(), 2);
}

TEST_F(LocalDbCollectionTest, ATransactionKeepsAllOfItsWritesOrNone) {
  auto store = openStore();
  store->write(QStringLiteral("A"), QStringLiteral("old"), {{"v", 1}});
  EXPECT_THROW(store->transaction([&] {
    store->write(QStringLiteral("A"), QStringLiteral("old"), {{"v", 2}});
    store->write(QStringLiteral("A"), QStringLiteral("new"), {{"v", 3}});
    store->remove(QStringLiteral("A"), {QStringLiteral("old")});
    throw std::runtime_error("interrupted");
  }),
               std::runtime_error);
  EXPECT_EQ(idsOf(store->readAll(QStringLiteral("A"))), QStringList{"old"});
  EXPECT_EQ(store->read(QStringLiteral("A"), QStringLiteral("old")), (ordered_json{{"v", 1}}));

  store->transaction([&] {
    store->write(QStringLiteral("A"), QStringLiteral("new"), {{"v", 3}});
    store->remove(QStringLiteral("A"), {QStringLiteral("old"), QStringLiteral("never")});
  });
  EXPECT_EQ(idsOf(openStore()->readAll(QStringLiteral("A"))), QStringList{"new"});
}

TEST_F(LocalDbCollectionTest, AFileThatIsNoDatabaseDoesNotOpenAndIsLeftAlone) {
  const QByteArray garbage(4096, 'x');
  localdbtest::writeFile(path(), garbage);
  try {
    (void)openStore();
    FAIL() << "a file that is no database must not open";
  } catch (const LocalDbError& error) {
    EXPECT_TRUE(error.message().contains(path()));
    EXPECT_TRUE(error.message().contains(QStringLiteral("not a database")));
  }
  EXPECT_EQ(localdbtest::readFile(path()), garbage);
}

TEST_F(LocalDbCollectionTest, WritesOnAClosedConnectionFailWithARecoverableError) {
  auto store = openStore();
  localdbtest::breakConnection(store->connectionName());
  try {
    store->write(QStringLiteral("A"), QStringLiteral("x"), {{"n", 1}});
    FAIL() << "a write on a closed connection must fail";
  } catch (const LocalDbError& error) {
    EXPECT_TRUE(isRecoverableLocalDbError(error)) << error.what();
  }
  EXPECT_THROW((void)store->readAll(QStringLiteral("A")), LocalDbError);
}

TEST_F(LocalDbCollectionTest, ContentsAreReplacedVerbatimFromAnotherCollectionFile) {
  const QString sourcePath = dir_.filePath(QStringLiteral("source.sqlite"));
  {
    auto source = LocalDbCollection::open(sourcePath, {"A", "Retired"});
    source->write(QStringLiteral("A"), QStringLiteral("s2"), {{"n", 2}});
    source->write(QStringLiteral("A"), QStringLiteral("s1"), {{"n", 1}});
    source->write(QStringLiteral("Retired"), QStringLiteral("r"), {{"n", 3}});
    // The source stays open, its last writes possibly only in its log.
  }
  localdbtest::putRawRow(sourcePath, QStringLiteral("A"), QStringLiteral("broken"), "{");
  auto target = openStore();
  target->write(QStringLiteral("A"), QStringLiteral("stale"), {{"n", 0}});

  const LocalDbSalvageResult carried = target->carryFrom(sourcePath, LocalDbCarry::replace);
  EXPECT_EQ(carried.rowsRead, 4);
  EXPECT_FALSE(carried.damaged);
  EXPECT_EQ(target->recordCount(), 4);
  EXPECT_EQ(idsOf(target->readAll(QStringLiteral("A"))), (QStringList{"s2", "s1"}));
  target->addTableNames({QStringLiteral("Retired")});
  EXPECT_EQ(idsOf(target->readAll(QStringLiteral("Retired"))), QStringList{"r"});

  (void)target->carryFrom(dir_.filePath(QStringLiteral("missing.sqlite")), LocalDbCarry::replace);
  EXPECT_EQ(target->recordCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("missing.sqlite"))));
}

TEST_F(LocalDbCollectionTest, AMergeKeepsTheCopyWrittenLastDeletionsIncluded) {
  const QString otherPath = dir_.filePath(QStringLiteral("other.sqlite"));
  qint64 now = 1'000;
  LocalDbCollection::setStampClockForTesting([&now] { return now; });
  {
    auto here = openStore();
    auto other = LocalDbCollection::open(otherPath, {"A"});
    here->write(QStringLiteral("A"), QStringLiteral("newer-here"), {{"v", "old"}});
    here->write(QStringLiteral("A"), QStringLiteral("deleted-there"), {{"v", "here"}});
    here->write(QStringLiteral("A"), QStringLiteral("deleted-here"), {{"v", "here"}});
    now = 2'000;
    other->write(QStringLiteral("A"), QStringLiteral("newer-here"), {{"v", "there"}});
    other->write(QStringLiteral("A"), QStringLiteral("newer-there"), {{"v", "there"}});
    other->write(QStringLiteral("A"), QStringLiteral("deleted-here"), {{"v", "there"}});
    other->write(QStringLiteral("A"), QStringLiteral("only-there"), {{"v", "there"}});
    other->remove(QStringLiteral("A"), {QStringLiteral("deleted-there")});
    now = 3'000;
    here->write(QStringLiteral("A"), QStringLiteral("newer-here"), {{"v", "here"}});
    here->write(QStringLiteral("A"), QStringLiteral("newer-there"), {{"v", "old"}});
    here->remove(QStringLiteral("A"), {QStringLiteral("deleted-here")});
    now = 4'000;
    other->write(QStringLiteral("A"), QStringLiteral("newer-there"), {{"v", "there"}});
  }
  LocalDbCollection::setStampClockForTesting({});
  auto here = openStore();
  const LocalDbSalvageResult carried = here->carryFrom(otherPath, LocalDbCarry::merge);
  EXPECT_FALSE(carried.damaged);
  const auto records = here->readAll(QStringLiteral("A"));
  EXPECT_EQ(idsOf(records), (QStringList{"newer-here", "newer-there", "only-there"}));
  EXPECT_EQ(here->read(QStringLiteral("A"), QStringLiteral("newer-here")),
            (ordered_json{{"v", "here"}}));
  EXPECT_EQ(here->read(QStringLiteral("A"), QStringLiteral("newer-there")),
            (ordered_json{{"v", "there"}}));
  // Merging the same file again changes nothing.
  (void)here->carryFrom(otherPath, LocalDbCarry::merge);
  EXPECT_EQ(idsOf(here->readAll(QStringLiteral("A"))),
            (QStringList{"newer-here", "newer-there", "only-there"}));
  // A later write still comes after everything carried, whatever the clock says.
  LocalDbCollection::setStampClockForTesting([] { return 10; });
  here->write(QStringLiteral("A"), QStringLiteral("newer-here"), {{"v", "latest"}});
  LocalDbCollection::setStampClockForTesting({});
  (void)here->carryFrom(otherPath, LocalDbCarry::merge);
  EXPECT_EQ(here->read(QStringLiteral("A"), QStringLiteral("newer-here")),
            (ordered_json{{"v", "latest"}}));
}

TEST_F(LocalDbCollectionTest, ACopyReadsPastADamagedPageAndCountsWhatItLost) {
  const QString sourcePath = dir_.filePath(QStringLiteral("source.sqlite"));
  {
    auto source = LocalDbCollection::open(sourcePath, {"A"});
    source->transaction([&] {
      for (int i = 0; i < 200; ++i) {
        source->write(QStringLiteral("A"), QStringLiteral("r%1").arg(i), {{"text", rowText(i)}});
      }
    });
    // A row larger than a page, on pages of its own.
    source->write(QStringLiteral("A"), QStringLiteral("big"),
                  {{"text", "row-big " + std::string(300'000, 'z')}});
  }
  const int first = localdbtest::damagePageHolding(sourcePath, "row-040", "row-");
  const int second = localdbtest::damagePageHolding(sourcePath, "row-150", "row-");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);

  auto target = openStore();
  const LocalDbSalvageResult carried = target->carryFrom(sourcePath, LocalDbCarry::replace);
  EXPECT_TRUE(carried.damaged);
  EXPECT_FALSE(carried.moreMayBeLost);
  EXPECT_EQ(carried.rowsLost, first + second);
  EXPECT_EQ(carried.rowsRead, 201 - first - second);
  EXPECT_TRUE(carried.problem.contains(QStringLiteral("malformed")))
      << carried.problem.toStdString();
  EXPECT_EQ(target->recordCount(), 201 - first - second);
  const auto big = target->read(QStringLiteral("A"), QStringLiteral("big"));
  ASSERT_TRUE(big.has_value());
  EXPECT_EQ((*big)["text"].get<std::string>().size(), 300'008u);
  // The rows keep the order they were first written in.
  const auto records = target->readAll(QStringLiteral("A"));
  EXPECT_EQ(records.front().id, QStringLiteral("r0"));
  EXPECT_EQ(records.back().id, QStringLiteral("big"));
}

TEST_F(LocalDbCollectionTest, ADamagedFileDoesNotOpenAndSaysSo) {
  {
    auto store = openStore();
    store->transaction([&] {
      for (int i = 0; i < 100; ++i) {
        store->write(QStringLiteral("A"), QStringLiteral("r%1").arg(i), {{"text", rowText(i)}});
      }
    });
  }
  ASSERT_GT(localdbtest::damagePageHolding(path(), "row-050", "row-"), 0);
  try {
    (void)openStore();
    FAIL() << "a damaged file must not open";
  } catch (const LocalDbError& error) {
    EXPECT_TRUE(isDamagedLocalDbError(error)) << error.what();
    EXPECT_TRUE(error.message().contains(QStringLiteral("malformed"))) << error.what();
  }
}

TEST_F(LocalDbCollectionTest, AHostileDeepRowIsSkippedLikeAnyUnreadableRow) {
  {
    auto store = openStore();
    store->write(QStringLiteral("A"), QStringLiteral("good"), {{"n", 1}});
  }
  const QByteArray deep = localdbtest::hostileDeepRow(QStringLiteral("deep"), 60'000);
  ASSERT_GT(deep.size(), 120'000);
  localdbtest::putRawRow(path(), QStringLiteral("A"), QStringLiteral("deep"), deep);
  auto store = openStore();
  localdbtest::DebugLines debug;
  EXPECT_EQ(idsOf(store->readAll(QStringLiteral("A"))), QStringList{"good"});
  EXPECT_EQ(idsOf(store->read(QStringLiteral("A"), {"deep", "good"})), QStringList{"good"});
  EXPECT_FALSE(store->read(QStringLiteral("A"), QStringLiteral("deep")).has_value());
  EXPECT_TRUE(store->readableIds(QStringLiteral("A"), {"deep"}).isEmpty());
  EXPECT_TRUE(debug.any(QStringLiteral("record deep of table A is not readable JSON")));
  EXPECT_EQ(store->recordCount(), 2);
}

TEST_F(LocalDbCollectionTest, AFileOfBeforeStampsOpensAndItsRowsCountAsOldest) {
  localdbtest::runSql(path(), QStringLiteral("CREATE TABLE zym_records (table_name TEXT NOT NULL, "
                                             "id TEXT NOT NULL, value BLOB NOT NULL, "
                                             "UNIQUE (table_name, id))"));
  localdbtest::putRawRow(path(), QStringLiteral("A"), QStringLiteral("legacy"), R"({"n":1})");
  auto store = openStore();
  EXPECT_EQ(idsOf(store->readAll(QStringLiteral("A"))), QStringList{"legacy"});
  store->write(QStringLiteral("A"), QStringLiteral("new"), {{"n", 2}});
  EXPECT_EQ(store->recordCount(), 2);
}

struct RecoverableCase {
  const char* text;
  bool recoverable;
  friend void PrintTo(const RecoverableCase& c, std::ostream* out) {
    *out << '"' << c.text << "\" -> " << (c.recoverable ? "recoverable" : "not recoverable");
  }
};

class RecoverableLocalDbErrorTest : public ::testing::TestWithParam<RecoverableCase> {};

TEST_P(RecoverableLocalDbErrorTest, IsRecognisedByItsText) {
  EXPECT_EQ(isRecoverableLocalDbError(QString::fromUtf8(GetParam().text)), GetParam().recoverable);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RecoverableLocalDbErrorTest,
    ::testing::Values(
        RecoverableCase{"InvalidStateError: Failed to execute 'transaction' on 'IDBDatabase'",
                        true},
        RecoverableCase{"InvalidStateError: the cursor moved", false},
        RecoverableCase{"The database connection is closing.", true},
        RecoverableCase{"NotFoundError: One of the specified object stores was not found.", true},
        RecoverableCase{"Could not RENAME the file", true}, RecoverableCase{"compact failed", true},
        RecoverableCase{"local store x: write: Driver not loaded", true},
        RecoverableCase{"local store x: table \"A\": database not open", true},
        RecoverableCase{"disk I/O error Unable to fetch row", true},
        RecoverableCase{"database disk image is malformed", true},
        RecoverableCase{"UNIQUE constraint failed: zym_records.id", false},
        RecoverableCase{"table \"X\": no such table in this collection", false},
        RecoverableCase{"", false}));

}  // namespace
}  // namespace zym
