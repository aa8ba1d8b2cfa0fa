#include "platform/preferences/preference_store.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using preferences::PreferenceError;
using preferences::PreferenceStore;
using namespace std::chrono_literals;

namespace {

class PreferenceStoreTest : public ::testing::Test {
 protected:
  [[nodiscard]] QString storePath() const { return dir_.filePath("prefs/preferences.sqlite"); }

  QTemporaryDir dir_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveClosingAndReopening) {
  {
    auto store = PreferenceStore::open(storePath());
    store->setString("marnetto_SERVER_URL", "https://a.example");
    store->setBool("flag", true);
    store->setInt("count", 1234567890123);
    store->setValue("draft", nlohmann::ordered_json{{"b", 1}, {"a", {1, 2}}});
    store->setString("gone", "x");
    store->remove("gone");
  }
  auto reopened = PreferenceStore::open(storePath());
  EXPECT_EQ(reopened->getString("marnetto_SERVER_URL"), "https://a.example");
  EXPECT_EQ(reopened->getBool("flag"), true);
  EXPECT_EQ(reopened->getInt("count"), 1234567890123);
  EXPECT_EQ(reopened->value("draft")->dump(), R"({"b":1,"a":[1,2]})");
  EXPECT_FALSE(reopened->contains("gone"));
  // A value of another kind is not read as text.
  EXPECT_EQ(reopened->getString("flag"), std::nullopt);
}

TEST_F(PreferenceStoreTest, AWriteIsOnDiskWhenTheCallReturnsEvenIfTheProcessIsKilled) {
  const QString writer = QCoreApplication::applicationDirPath() + "/preference_writer";
  QProcess process;
  process.start(writer, {storePath(), "outbox/1", "queued match event"});
  ASSERT_TRUE(process.waitForFinished(10000));
  ASSERT_EQ(process.exitStatus(), QProcess::CrashExit)
      << process.readAllStandardError().toStdString();

  auto store = PreferenceStore::open(storePath());
  EXPECT_EQ(store->getString("outbox/1"), "queued match event");
}

TEST_F(PreferenceStoreTest, StoreUsesWriteAheadLogging) {
  auto store = PreferenceStore::open(storePath());
  store->setString("k", "v");
  EXPECT_TRUE(QFile::exists(storePath() + "-wal"));
}

TEST_F(PreferenceStoreTest, PrefixScansMatchTheExactPrefixOnly) {
  auto store = PreferenceStore::open(storePath());
  for (const char* key : {"draft_1", "draft_2", "draftX", "Draft_3", "draft%", "other"}) {
    store->setString(key, key);
  }
  const std::vector<QString> underscore = store->keysWithPrefix("draft_");
  EXPECT_EQ(underscore, (std::vector<QString>{"draft_1", "draft_2"}));
  EXPECT_EQ(store->keysWithPrefix("draft%"), (std::vector<QString>{"draft%"}));
  const auto entries = store->entriesWithPrefix("draft");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries.front().first, "draft%");
  EXPECT_EQ(store->removeWithPrefix("draft_"), 2);
  EXPECT_EQ(store->keysWithPrefix("draft_").size(), 0u);
  EXPECT_TRUE(store->contains("draftX"));
}

TEST_F(PreferenceStoreTest, AWriteThatCannotBeMadeDurableReportsItsError) {
  auto store = PreferenceStore::open(storePath(), {.busyTimeout = 20ms});
  store->setString("k", "before");
  // Another connection holds the write lock past the store's patience.
  QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "lock_holder");
  other.setDatabaseName(storePath());
  ASSERT_TRUE(other.open());
  QSqlQuery lock(other);
  ASSERT_TRUE(lock.exec("BEGIN IMMEDIATE"));

  EXPECT_THROW(store->setString("k", "after"), PreferenceError);

  lock.exec("ROLLBACK");
  lock = QSqlQuery();
  other.close();
  other = QSqlDatabase();
  QSqlDatabase::removeDatabase("lock_holder");
  EXPECT_EQ(store->getString("k"), "before");
}

TEST_F(PreferenceStoreTest, OpeningWhereNoFileCanBeMadeReportsItsError) {
  QDir(dir_.path()).mkpath("taken/preferences.sqlite");  // a folder where the file should be
  EXPECT_THROW((void)PreferenceStore::open(dir_.filePath("taken/preferences.sqlite")),
               PreferenceError);
}

TEST_F(PreferenceStoreTest, TheProcessWideStoreCanBeReplaced) {
  auto store = PreferenceStore::open(storePath());
  PreferenceStore::setInstance(store);
  EXPECT_EQ(PreferenceStore::instance(), store);
  PreferenceStore::setInstance(nullptr);
}

}  // namespace

namespace {

TEST_F(PreferenceStoreTest, AStoredValueNestedBeyondTheBoundIsAnErrorNotACrash) {
  { auto store = PreferenceStore::open(storePath()); }
  {
    // A damaged or tampered file can hold any text; 60,000 levels would overflow the stack of
    // every recursive copy of the value.
    auto db = QSqlDatabase::addDatabase("QSQLITE", "tamper");
    db.setDatabaseName(storePath());
    ASSERT_TRUE(db.open());
    QSqlQuery query(db);
    ASSERT_TRUE(query.prepare("INSERT INTO preferences (key, value) VALUES (?, ?)"));
    query.addBindValue("deep");
    query.addBindValue(QString(60000, '[') + QString(60000, ']'));
    ASSERT_TRUE(query.exec());
    db.close();
  }
  QSqlDatabase::removeDatabase("tamper");
  auto store = PreferenceStore::open(storePath());
  EXPECT_THROW((void)store->value("deep"), PreferenceError);
}

}  // namespace
