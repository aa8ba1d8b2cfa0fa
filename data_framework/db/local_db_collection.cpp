#include "data_framework/db/local_db_collection.h"

#include "data_framework/db/local_db_error.h"
#include "platform/runtime/bounded_json.h"
#include "platform/runtime/context_slots.h"
#include "platform/runtime/debug_print.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

namespace zym {

namespace {

// Ids per SELECT ... IN (...): far below SQLite's limit on bound values.
constexpr qsizetype kIdsPerQuery = 400;

QString nextConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("zym_local_db_%1").arg(++counter);
}

[[noreturn]] void fail(const QString& where, const QSqlError& error) {
  throw LocalDbError(where + QStringLiteral(": ") + error.text(), error.nativeErrorCode());
}

void exec(QSqlQuery& query, const QString& where) {
  if (!query.exec()) {
    fail(where, query.lastError());
  }
}

void execText(QSqlDatabase& db, const QString& sql, const QString& where) {
  QSqlQuery query(db);
  if (!query.exec(sql)) {
    fail(where, query.lastError());
  }
}

void prepare(QSqlQuery& query, const QString& sql, const QString& where) {
  if (!query.prepare(sql)) {
    fail(where, query.lastError());
  }
}

qint64 systemClockUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The stamp clock of the current data context.
struct StampClock {
  std::function<qint64()> clock = systemClockUs;
};

std::function<qint64()>& stampClock() {
  return runtime::ContextSlots::current().get<StampClock>().clock;
}

QByteArray dump(const nlohmann::ordered_json& value) {
  const std::string text = value.dump();
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Statements used for every record, prepared once per connection.
struct LocalDbCollection::Statements {
  explicit Statements(const QSqlDatabase& db)
      : upsert(db), unmarkDeleted(db), selectOne(db), removeOne(db), markDeleted(db) {}
  QSqlQuery upsert;
  QSqlQuery unmarkDeleted;
  QSqlQuery selectOne;
  QSqlQuery removeOne;
  QSqlQuery markDeleted;
};

LocalDbCollection::LocalDbCollection(QString filePath, QString connectionName,
                                     const QStringList& tableNames)
    : filePath_(std::move(filePath)), connectionName_(std::move(connectionName)) {
  addTableNames(tableNames);
}

std::shared_ptr<LocalDbCollection> LocalDbCollection::open(const QString& filePath,
                                                           const QStringList& tableNames) {
  std::shared_ptr<LocalDbCollection> collection(
      new LocalDbCollection(filePath, nextConnectionName(), tableNames));
  try {
    collection->openConnection();
  } catch (...) {
    collection->close();
    throw;
  }
  return collection;
}

LocalDbCollection::~LocalDbCollection() { close(); }

void LocalDbCollection::setStampClockForTesting(std::function<qint64()> clockUs) {
  stampClock() = clockUs ? std::move(clockUs) : std::function<qint64()>(systemClockUs);
}

void LocalDbCollection::openConnection() {
  const QFileInfo existing(filePath_);
  // A file cut down to nothing, with no write-ahead log to rebuild it from, is no new store:
  // SQLite would take it for an empty one. (A new store is never left empty: switching to
  // write-ahead logging below writes its first page.)
  if (existing.isFile() && existing.size() == 0 &&
      QFileInfo(filePath_ + QStringLiteral("-wal")).size() == 0) {
    throw LocalDbError(where(QStringLiteral("open")) +
                           QStringLiteral(": file is not a database (the file is empty)"),
                       QStringLiteral("26"));
  }
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
  db_.setDatabaseName(filePath_);
  db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  if (!db_.open()) {
    fail(where(QStringLiteral("open")), db_.lastError());
  }
  // The first statement reads the header, so a file that is no database fails here.
  QSqlQuery journal(db_);
  if (!journal.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
    fail(where(QStringLiteral("open")), journal.lastError());
  }
  if (!journal.next() || journal.value(0).toString().toLower() != QStringLiteral("wal")) {
    throw LocalDbError(where(QStringLiteral("open")) +
                       QStringLiteral(": the file does not accept write-ahead logging"));
  }
  journal.finish();
  // In WAL mode only FULL syncs the log on every commit: a write is on disk when it returns.
  execText(db_, QStringLiteral("PRAGMA synchronous=FULL"), where(QStringLiteral("open")));
  checkIntegrity();
  execText(db_,
           QStringLiteral("CREATE TABLE IF NOT EXISTS zym_records ("
                          "table_name TEXT NOT NULL, id TEXT NOT NULL, value BLOB NOT NULL, "
                          "stamp INTEGER NOT NULL DEFAULT 0, UNIQUE (table_name, id))"),
           where(QStringLiteral("open")));
  addStampColumnWhenMissing();
  execText(db_,
           QStringLiteral("CREATE TABLE IF NOT EXISTS zym_deleted ("
                          "table_name TEXT NOT NULL, id TEXT NOT NULL, stamp INTEGER NOT NULL, "
                          "PRIMARY KEY (table_name, id))"),
           where(QStringLiteral("open")));
  loadLastStamp();
  statements_ = std::make_unique<Statements>(db_);
  prepare(statements_->upsert,
          QStringLiteral("INSERT INTO zym_records (table_name, id, value, stamp) "
                         "VALUES (?, ?, ?, ?) ON CONFLICT (table_name, id) "
                         "DO UPDATE SET value = excluded.value, stamp = excluded.stamp"),
          where(QStringLiteral("open")));
  prepare(statements_->unmarkDeleted,
          QStringLiteral("DELETE FROM zym_deleted WHERE table_name = ? AND id = ?"),
          where(QStringLiteral("open")));
  prepare(statements_->selectOne,
          QStringLiteral("SELECT value FROM zym_records WHERE table_name = ? AND id = ?"),
          where(QStringLiteral("open")));
  prepare(statements_->removeOne,
          QStringLiteral("DELETE FROM zym_records WHERE table_name = ? AND id = ?"),
          where(QStringLiteral("open")));
  prepare(statements_->markDeleted,
          QStringLiteral("INSERT INTO zym_deleted (table_name, id, stamp) VALUES (?, ?, ?) "
                         "ON CONFLICT (table_name, id) DO UPDATE SET stamp = excluded.stamp"),
          where(QStringLiteral("open")));
}

void LocalDbCollection::checkIntegrity() {
  // A damaged page is found now, while the records can still be carried, rather than by the
  // first read that reaches it.
  const QString at = where(QStringLiteral("integrity check"));
  QSqlQuery check(db_);
  check.setForwardOnly(true);
  if (!check.exec(QStringLiteral("PRAGMA quick_check(5)"))) {
    fail(at, check.lastError());
  }
  QStringList problems;
  while (check.next()) {
    const QString line = check.value(0).toString();
    if (line != QStringLiteral("ok")) {
      problems.append(line);
    }
  }
  if (check.lastError().isValid()) {
    fail(at, check.lastError());
  }
  if (!problems.isEmpty()) {
    throw LocalDbError(at + QStringLiteral(": database disk image is malformed (%1)")
                                .arg(problems.join(QStringLiteral("; "))),
                       QStringLiteral("11"));
  }
}

void LocalDbCollection::addStampColumnWhenMissing() {
  // Files of before stamps: their rows count as the oldest copies.
  const QString at = where(QStringLiteral("open"));
  QSqlQuery columns(db_);
  if (!columns.exec(QStringLiteral("PRAGMA table_info(zym_records)"))) {
    fail(at, columns.lastError());
  }
  while (columns.next()) {
    if (columns.value(1).toString() == QStringLiteral("stamp")) {
      return;
    }
  }
  columns.finish();
  execText(db_,
           QStringLiteral("ALTER TABLE zym_records ADD COLUMN stamp INTEGER NOT NULL DEFAULT 0"),
           at);
}

void LocalDbCollection::loadLastStamp() {
  const QString at = where(QStringLiteral("open"));
  QSqlQuery query(db_);
  if (!query.exec(QStringLiteral("SELECT max(coalesce((SELECT max(stamp) FROM zym_records), 0), "
                                 "coalesce((SELECT max(stamp) FROM zym_deleted), 0))")) ||
      !query.next()) {
    fail(at, query.lastError());
  }
  lastStamp_ = query.value(0).toLongLong();
}

qint64 LocalDbCollection::nextStamp() {
  lastStamp_ = std::max(stampClock()(), lastStamp_ + 1);
  return lastStamp_;
}

void LocalDbCollection::close() {
  statements_.reset();
  if (db_.isValid()) {
    db_.close();
  }
  db_ = QSqlDatabase();
  if (QSqlDatabase::contains(connectionName_)) {
    QSqlDatabase::removeDatabase(connectionName_);
  }
  transactionDepth_ = 0;
}

bool LocalDbCollection::isOpen() const { return db_.isValid() && db_.isOpen(); }

bool LocalDbCollection::hasTable(const QString& name) const { return tableNames_.contains(name); }

QStringList LocalDbCollection::tableNames() const {
  return QStringList(tableNames_.begin(), tableNames_.end());
}

void LocalDbCollection::addTableNames(const QStringList& names) {
  for (const QString& name : names) {
    if (!name.isEmpty()) {
      tableNames_.insert(name);
    }
  }
}

QString LocalDbCollection::where(const QString& operation) const {
  return QStringLiteral("local store %1: %2").arg(filePath_, operation);
}

void LocalDbCollection::requireTable(const QString& table) const {
  if (!hasTable(table)) {
    throw LocalDbError(where(QStringLiteral("table \"%1\"").arg(table)) +
                       QStringLiteral(": no such table in this collection (type not registered)"));
  }
  requireOpen(QStringLiteral("table \"%1\"").arg(table));
}

void LocalDbCollection::requireOpen(const QString& operation) const {
  // A prepared statement of a closed connection fails with a misleading text; say it plainly.
  if (!statements_ || !db_.isOpen()) {
    throw LocalDbError(where(operation) + QStringLiteral(": database not open"));
  }
}

std::optional<nlohmann::ordered_json> LocalDbCollection::parse(const QString& table,
                                                               const QString& id,
                                                               const QByteArray& text,
                                                               bool quiet) const {
  QString problem;
  try {
    // Bounded: a hostile depth is refused before it can exhaust the stack.
    auto value = runtime::parseBoundedJson(std::string_view(text.constData(), text.size()));
    if (value.is_object()) {
      return value;
    }
    problem = QStringLiteral("is not a JSON map");
  } catch (const nlohmann::json::exception& error) {
    problem = QStringLiteral("is not readable JSON (%1)").arg(QString::fromUtf8(error.what()));
  }
  if (!quiet) {
    runtime::debugPrint(
        QStringLiteral("[zym_data] local store: record %1 of table %2 %3; skipped, left stored")
            .arg(id, table, problem));
  }
  return std::nullopt;
}

std::vector<LocalDbRecord> LocalDbCollection::readAll(const QString& table) {
  requireTable(table);
  QSqlQuery query(db_);
  query.setForwardOnly(true);
  const QString at = where(QStringLiteral("read table \"%1\"").arg(table));
  prepare(query,
          QStringLiteral("SELECT id, value FROM zym_records WHERE table_name = ? ORDER BY rowid"),
          at);
  query.addBindValue(table);
  exec(query, at);
  std::vector<LocalDbRecord> records;
  while (query.next()) {
    QString id = query.value(0).toString();
    if (auto value = parse(table, id, query.value(1).toByteArray())) {
      records.push_back({std::move(id), std::move(*value)});
    }
  }
  if (query.lastError().isValid()) {
    fail(at, query.lastError());
  }
  return records;
}

std::vector<std::pair<QString, QByteArray>> LocalDbCollection::fetch(const QString& table,
                                                                     const QStringList& ids) {
  requireTable(table);
  QStringList wanted;
  QSet<QString> seen;
  for (const QString& id : ids) {
    if (!seen.contains(id)) {
      seen.insert(id);
      wanted.append(id);
    }
  }
  const QString at = where(QStringLiteral("read table \"%1\"").arg(table));
  struct Found {
    qint64 rowid;
    QString id;
    QByteArray text;
  };
  std::vector<Found> found;
  for (qsizetype start = 0; start < wanted.size(); start += kIdsPerQuery) {
    const QStringList chunk = wanted.mid(start, kIdsPerQuery);
    QStringList marks;
    marks.fill(QStringLiteral("?"), chunk.size());
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    // Only placeholders are put into the text; the ids themselves are bound.
    prepare(query,
            QStringLiteral("SELECT rowid, id, value FROM zym_records "
                           "WHERE table_name = ? AND id IN (%1)")
                .arg(marks.join(QLatin1Char(','))),
            at);
    query.addBindValue(table);
    for (const QString& id : chunk) {
      query.addBindValue(id);
    }
    exec(query, at);
    while (query.next()) {
      found.push_back(
          {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toByteArray()});
    }
    if (query.lastError().isValid()) {
      fail(at, query.lastError());
    }
  }
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.rowid < b.rowid; });
  std::vector<std::pair<QString, QByteArray>> texts;
  texts.reserve(found.size());
  for (Found& row : found) {
    texts.emplace_back(std::move(row.id), std::move(row.text));
  }
  return texts;
}

std::vector<LocalDbRecord> LocalDbCollection::read(const QString& table, const QStringList& ids) {
  std::vector<LocalDbRecord> records;
  for (auto& [id, text] : fetch(table, ids)) {
    if (auto value = parse(table, id, text)) {
      records.push_back({id, std::move(*value)});
    }
  }
  return records;
}

QStringList LocalDbCollection::readableIds(const QString& table, const QStringList& ids) {
  QStringList readable;
  for (const auto& [id, text] : fetch(table, ids)) {
    if (parse(table, id, text, true)) {
      readable.append(id);
    }
  }
  return readable;
}

std::optional<nlohmann::ordered_json> LocalDbCollection::read(const QString& table,
                                                              const QString& id) {
  requireTable(table);
  const QString at = where(QStringLiteral("read record %1 of table \"%2\"").arg(id, table));
  QSqlQuery& query = statements_->selectOne;
  query.bindValue(0, table);
  query.bindValue(1, id);
  exec(query, at);
  std::optional<nlohmann::ordered_json> value;
  if (query.next()) {
    value = parse(table, id, query.value(0).toByteArray());
  } else if (query.lastError().isValid()) {
    const QSqlError error = query.lastError();
    query.finish();
    fail(at, error);
  }
  query.finish();
  return value;
}

qsizetype LocalDbCollection::recordCount() {
  const QString at = where(QStringLiteral("count records"));
  requireOpen(QStringLiteral("access"));
  QSqlQuery query(db_);
  if (!query.exec(QStringLiteral("SELECT count(*) FROM zym_records")) || !query.next()) {
    fail(at, query.lastError());
  }
  return query.value(0).toLongLong();
}

void LocalDbCollection::write(const QString& table, const QString& id,
                              const nlohmann::ordered_json& value) {
  requireTable(table);
  if (id.isEmpty()) {
    throw LocalDbError(where(QStringLiteral("write to table \"%1\"").arg(table)) +
                       QStringLiteral(": a record needs an id"));
  }
  const QByteArray text = dump(value);
  const QString at = where(QStringLiteral("write record %1 of table \"%2\"").arg(id, table));
  transaction([&] {
    QSqlQuery& query = statements_->upsert;
    query.bindValue(0, table);
    query.bindValue(1, id);
    query.bindValue(2, text);
    query.bindValue(3, nextStamp());
    exec(query, at);
    query.finish();
    QSqlQuery& unmark = statements_->unmarkDeleted;
    unmark.bindValue(0, table);
    unmark.bindValue(1, id);
    exec(unmark, at);
    unmark.finish();
  });
}

void LocalDbCollection::remove(const QString& table, const QStringList& ids) {
  requireTable(table);
  transaction([&] {
    for (const QString& id : ids) {
      const QString at = where(QStringLiteral("delete record %1 of table \"%2\"").arg(id, table));
      QSqlQuery& query = statements_->removeOne;
      query.bindValue(0, table);
      query.bindValue(1, id);
      exec(query, at);
      query.finish();
      QSqlQuery& mark = statements_->markDeleted;
      mark.bindValue(0, table);
      mark.bindValue(1, id);
      mark.bindValue(2, nextStamp());
      exec(mark, at);
      mark.finish();
    }
  });
}

void LocalDbCollection::transaction(const std::function<void()>& work) {
  if (transactionDepth_ > 0) {
    ++transactionDepth_;
    try {
      work();
    } catch (...) {
      --transactionDepth_;
      throw;
    }
    --transactionDepth_;
    return;
  }
  requireOpen(QStringLiteral("begin"));
  // IMMEDIATE takes the write lock at once, so a second connection cannot force a deadlock
  // half-way through.
  execText(db_, QStringLiteral("BEGIN IMMEDIATE"), where(QStringLiteral("begin")));
  transactionDepth_ = 1;
  try {
    work();
    execText(db_, QStringLiteral("COMMIT"), where(QStringLiteral("commit")));
  } catch (...) {
    transactionDepth_ = 0;
    if (db_.isOpen()) {
      QSqlQuery rollback(db_);
      rollback.exec(QStringLiteral("ROLLBACK"));
    }
    throw;
  }
  transactionDepth_ = 0;
}

void LocalDbCollection::carryRow(const LocalDbStoredRow& row, LocalDbCarry how) {
  const QString at =
      where(QStringLiteral("carry record %1 of table \"%2\"").arg(row.id, row.table));
  QSqlQuery insert(db_);
  if (how == LocalDbCarry::replace) {
    prepare(insert,
            QStringLiteral("INSERT INTO zym_records (table_name, id, value, stamp) "
                           "VALUES (?, ?, ?, ?) ON CONFLICT (table_name, id) "
                           "DO UPDATE SET value = excluded.value, stamp = excluded.stamp"),
            at);
    insert.addBindValue(row.table);
    insert.addBindValue(row.id);
    insert.addBindValue(row.value);
    insert.addBindValue(row.stamp);
    exec(insert, at);
  } else {
    // Taken unless this collection deleted or rewrote the record later; on equal stamps the
    // carried copy wins (files of before stamps: the later collection is the newer).
    prepare(insert,
            QStringLiteral("INSERT INTO zym_records (table_name, id, value, stamp) "
                           "SELECT ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM zym_deleted "
                           "WHERE table_name = ? AND id = ? AND stamp > ?) "
                           "ON CONFLICT (table_name, id) DO UPDATE SET value = excluded.value, "
                           "stamp = excluded.stamp WHERE excluded.stamp >= zym_records.stamp"),
            at);
    for (const QVariant& value :
         {QVariant(row.table), QVariant(row.id), QVariant(row.value), QVariant(row.stamp),
          QVariant(row.table), QVariant(row.id), QVariant(row.stamp)}) {
      insert.addBindValue(value);
    }
    exec(insert, at);
    if (insert.numRowsAffected() > 0) {
      QSqlQuery unmark(db_);
      prepare(unmark,
              QStringLiteral("DELETE FROM zym_deleted "
                             "WHERE table_name = ? AND id = ? AND stamp <= ?"),
              at);
      unmark.addBindValue(row.table);
      unmark.addBindValue(row.id);
      unmark.addBindValue(row.stamp);
      exec(unmark, at);
    }
  }
  lastStamp_ = std::max(lastStamp_, row.stamp);
}

void LocalDbCollection::carryDeletion(const LocalDbDeletion& deletion, LocalDbCarry how) {
  const QString at = where(
      QStringLiteral("carry deletion of %1 of table \"%2\"").arg(deletion.id, deletion.table));
  if (how == LocalDbCarry::merge) {
    QSqlQuery remove(db_);
    prepare(remove,
            QStringLiteral("DELETE FROM zym_records "
                           "WHERE table_name = ? AND id = ? AND stamp <= ?"),
            at);
    remove.addBindValue(deletion.table);
    remove.addBindValue(deletion.id);
    remove.addBindValue(deletion.stamp);
    exec(remove, at);
  }
  QSqlQuery mark(db_);
  prepare(mark,
          QStringLiteral("INSERT INTO zym_deleted (table_name, id, stamp) "
                         "SELECT ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM zym_records "
                         "WHERE table_name = ? AND id = ? AND stamp > ?) "
                         "ON CONFLICT (table_name, id) DO UPDATE SET "
                         "stamp = max(zym_deleted.stamp, excluded.stamp)"),
          at);
  for (const QVariant& value :
       {QVariant(deletion.table), QVariant(deletion.id), QVariant(deletion.stamp),
        QVariant(deletion.table), QVariant(deletion.id), QVariant(deletion.stamp)}) {
    mark.addBindValue(value);
  }
  exec(mark, at);
  lastStamp_ = std::max(lastStamp_, deletion.stamp);
}

LocalDbSalvageResult LocalDbCollection::carryFrom(const QString& sourceFilePath, LocalDbCarry how) {
  const QString at = where(QStringLiteral("carry records over from %1").arg(sourceFilePath));
  if (transactionDepth_ > 0) {
    throw LocalDbError(at + QStringLiteral(": not possible inside a transaction"));
  }
  if (QFileInfo(sourceFilePath).canonicalFilePath() == QFileInfo(filePath_).canonicalFilePath() &&
      QFileInfo::exists(filePath_)) {
    throw LocalDbError(at + QStringLiteral(": a collection cannot be carried into itself"));
  }
  const qint64 stampBefore = lastStamp_;
  LocalDbSalvageResult result;
  try {
    transaction([&] {
      if (how == LocalDbCarry::replace) {
        execText(db_, QStringLiteral("DELETE FROM zym_records"), at);
        execText(db_, QStringLiteral("DELETE FROM zym_deleted"), at);
      }
      result = salvageLocalDbFile(
          sourceFilePath, [&](const LocalDbStoredRow& row) { carryRow(row, how); },
          [&](const LocalDbDeletion& deletion) { carryDeletion(deletion, how); });
    });
  } catch (...) {
    lastStamp_ = stampBefore;
    throw;
  }
  return result;
}

void LocalDbCollection::dropDeletionMarks() {
  requireOpen(QStringLiteral("access"));
  execText(db_, QStringLiteral("DELETE FROM zym_deleted"),
           where(QStringLiteral("drop deletion marks")));
}

qsizetype LocalDbCollection::deletionMarkCount() {
  const QString at = where(QStringLiteral("count deletion marks"));
  requireOpen(QStringLiteral("access"));
  QSqlQuery query(db_);
  if (!query.exec(QStringLiteral("SELECT count(*) FROM zym_deleted")) || !query.next()) {
    fail(at, query.lastError());
  }
  return query.value(0).toLongLong();
}

}  // namespace zym
