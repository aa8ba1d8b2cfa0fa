#include "data_framework/db/local_db_collection.h"

#include "data_framework/db/local_db_error.h"
#include "platform/runtime/debug_print.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <utility>

namespace zym {

namespace {

constexpr auto kSuccessorKey = "successor";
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

QByteArray dump(const nlohmann::ordered_json& value) {
  const std::string text = value.dump();
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Statements used for every record, prepared once per connection.
struct LocalDbCollection::Statements {
  explicit Statements(const QSqlDatabase& db) : upsert(db), selectOne(db), removeOne(db) {}
  QSqlQuery upsert;
  QSqlQuery selectOne;
  QSqlQuery removeOne;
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

void LocalDbCollection::openConnection() {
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
  execText(db_,
           QStringLiteral("CREATE TABLE IF NOT EXISTS zym_records ("
                          "table_name TEXT NOT NULL, id TEXT NOT NULL, value BLOB NOT NULL, "
                          "UNIQUE (table_name, id))"),
           where(QStringLiteral("open")));
  execText(db_,
           QStringLiteral("CREATE TABLE IF NOT EXISTS zym_meta ("
                          "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"),
           where(QStringLiteral("open")));
  statements_ = std::make_unique<Statements>(db_);
  prepare(statements_->upsert,
          QStringLiteral("INSERT INTO zym_records (table_name, id, value) VALUES (?, ?, ?) "
                         "ON CONFLICT (table_name, id) DO UPDATE SET value = excluded.value"),
          where(QStringLiteral("open")));
  prepare(statements_->selectOne,
          QStringLiteral("SELECT value FROM zym_records WHERE table_name = ? AND id = ?"),
          where(QStringLiteral("open")));
  prepare(statements_->removeOne,
          QStringLiteral("DELETE FROM zym_records WHERE table_name = ? AND id = ?"),
          where(QStringLiteral("open")));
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

bool LocalDbCollection::hasTable(const QString& name) const {
  return tableNames_.contains(name);
}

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
    auto value = nlohmann::ordered_json::parse(text.constBegin(), text.constEnd());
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
      found.push_back({query.value(0).toLongLong(), query.value(1).toString(),
                       query.value(2).toByteArray()});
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
  QSqlQuery& query = statements_->upsert;
  query.bindValue(0, table);
  query.bindValue(1, id);
  query.bindValue(2, text);
  exec(query, where(QStringLiteral("write record %1 of table \"%2\"").arg(id, table)));
  query.finish();
}

void LocalDbCollection::remove(const QString& table, const QStringList& ids) {
  requireTable(table);
  transaction([&] {
    QSqlQuery& query = statements_->removeOne;
    for (const QString& id : ids) {
      query.bindValue(0, table);
      query.bindValue(1, id);
      exec(query, where(QStringLiteral("delete record %1 of table \"%2\"").arg(id, table)));
      query.finish();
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

void LocalDbCollection::replaceContentsFrom(const QString& sourceFilePath) {
  const QString at = where(QStringLiteral("carry records over from %1").arg(sourceFilePath));
  if (transactionDepth_ > 0) {
    throw LocalDbError(at + QStringLiteral(": not possible inside a transaction"));
  }
  if (QFileInfo(sourceFilePath).canonicalFilePath() == QFileInfo(filePath_).canonicalFilePath() &&
      QFileInfo::exists(filePath_)) {
    throw LocalDbError(at + QStringLiteral(": a collection cannot be carried into itself"));
  }
  const bool sourceExists = QFileInfo::exists(sourceFilePath);
  if (sourceExists) {
    // The source is read through its own fresh handle, whatever state our connection to it
    // is in; ATTACH cannot run inside a transaction, hence before it.
    QSqlQuery attach(db_);
    prepare(attach, QStringLiteral("ATTACH DATABASE ? AS carried"), at);
    attach.addBindValue(sourceFilePath);
    exec(attach, at);
  }
  try {
    transaction([&] {
      execText(db_, QStringLiteral("DELETE FROM zym_records"), at);
      if (sourceExists) {
        execText(db_,
                 QStringLiteral("INSERT INTO zym_records (table_name, id, value) "
                                "SELECT table_name, id, value FROM carried.zym_records "
                                "ORDER BY rowid"),
                 at);
      }
      QSqlQuery unmark(db_);
      prepare(unmark, QStringLiteral("DELETE FROM zym_meta WHERE key = ?"), at);
      unmark.addBindValue(QString::fromLatin1(kSuccessorKey));
      exec(unmark, at);
    });
  } catch (...) {
    if (sourceExists) {
      QSqlQuery detach(db_);
      detach.exec(QStringLiteral("DETACH DATABASE carried"));
    }
    throw;
  }
  if (sourceExists) {
    execText(db_, QStringLiteral("DETACH DATABASE carried"), at);
  }
}

std::optional<int> LocalDbCollection::successorIndex() {
  const QString at = where(QStringLiteral("read successor mark"));
  requireOpen(QStringLiteral("access"));
  QSqlQuery query(db_);
  prepare(query, QStringLiteral("SELECT value FROM zym_meta WHERE key = ?"), at);
  query.addBindValue(QString::fromLatin1(kSuccessorKey));
  exec(query, at);
  if (!query.next()) {
    if (query.lastError().isValid()) {
      fail(at, query.lastError());
    }
    return std::nullopt;
  }
  bool ok = false;
  const int index = query.value(0).toString().toInt(&ok);
  return ok ? std::optional<int>(index) : std::nullopt;
}

void LocalDbCollection::setSuccessorIndex(std::optional<int> index) {
  const QString at = where(QStringLiteral("write successor mark"));
  requireOpen(QStringLiteral("access"));
  QSqlQuery query(db_);
  if (index) {
    prepare(query,
            QStringLiteral("INSERT INTO zym_meta (key, value) VALUES (?, ?) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
            at);
    query.addBindValue(QString::fromLatin1(kSuccessorKey));
    query.addBindValue(QString::number(*index));
  } else {
    prepare(query, QStringLiteral("DELETE FROM zym_meta WHERE key = ?"), at);
    query.addBindValue(QString::fromLatin1(kSuccessorKey));
  }
  exec(query, at);
}

}  // namespace zym
