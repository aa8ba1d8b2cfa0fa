#include "data_framework/db/local_db_salvage.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <limits>
#include <optional>
#include <set>

namespace zym {

namespace {

constexpr qint64 kBeforeFirstRowid = std::numeric_limits<qint64>::min();
constexpr qint64 kLastRowid = std::numeric_limits<qint64>::max();

QString nextConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("zym_local_db_salvage_%1").arg(++counter);
}

// A connection of its own to the file, closed and removed when it goes out of scope. The
// queries made on it live in narrower scopes, so they are gone before it is removed.
class SourceConnection final {
 public:
  explicit SourceConnection(const QString& filePath) : name_(nextConnectionName()) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(filePath);
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    opened_ = db_.open();
    if (opened_) {
      // Lets SQLite read a file shorter than its header says (a truncated file) instead of
      // refusing all of it; nothing is written through this connection.
      QSqlQuery relax(db_);
      relax.exec(QStringLiteral("PRAGMA writable_schema=ON"));
    }
  }
  ~SourceConnection() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  SourceConnection(const SourceConnection&) = delete;
  SourceConnection& operator=(const SourceConnection&) = delete;

  [[nodiscard]] bool opened() const { return opened_; }
  [[nodiscard]] QSqlDatabase& db() { return db_; }

 private:
  QString name_;
  QSqlDatabase db_;
  bool opened_ = false;
};

class Salvage final {
 public:
  Salvage(QSqlDatabase& db, const std::function<void(const LocalDbStoredRow&)>& onRow,
          LocalDbSalvageResult& result)
      : db_(db), onRow_(onRow), result_(result) {}

  // Whether the file has a table of records at all (a new or foreign file has none).
  bool findTables(bool& hasDeletions) {
    QSqlQuery query(db_);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
      unreadable(query.lastError());
      return false;
    }
    QStringList names;
    while (query.next()) {
      names.append(query.value(0).toString());
    }
    if (query.lastError().isValid()) {
      unreadable(query.lastError());
      return false;
    }
    hasDeletions = names.contains(QStringLiteral("zym_deleted"));
    if (!names.contains(QStringLiteral("zym_records"))) {
      return false;
    }
    QSqlQuery stamp(db_);
    stampColumn_ = stamp.prepare(QStringLiteral("SELECT stamp FROM zym_records LIMIT 0"))
                       ? QStringLiteral("stamp")
                       : QStringLiteral("0");
    return true;
  }

  void run() {
    scanTable();
    // What the index lists and neither the scan nor the reads of its gaps found is lost.
    for (const qint64 rowid : indexed_) {
      if (!read_.contains(rowid)) {
        ++result_.rowsLost;
      }
    }
    result_.moreMayBeLost = indexListed_ && !indexComplete_;
  }

 private:
  void unreadable(const QSqlError& error) {
    result_.damaged = true;
    if (result_.problem.isEmpty()) {
      result_.problem = error.text();
    }
  }

  [[nodiscard]] QString select(const QString& condition) const {
    return QStringLiteral("SELECT rowid, table_name, id, value, %1 FROM zym_records WHERE %2")
        .arg(stampColumn_, condition);
  }

  void hand(const QSqlQuery& query) {
    const qint64 rowid = query.value(0).toLongLong();
    if (!read_.insert(rowid).second) {
      return;
    }
    LocalDbStoredRow row{query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toByteArray(), query.value(4).toLongLong()};
    ++result_.rowsRead;
    onRow_(row);  // a failure of the target passes on
  }

  // Reads the table in rowid order. A damaged part is stepped over: the rows the index lists
  // within it are read one by one, so the rows are handed on in rowid order throughout.
  void scanTable() {
    qint64 after = kBeforeFirstRowid;
    while (true) {
      qint64 last = after;
      bool failed = false;
      {
        QSqlQuery query(db_);
        query.setForwardOnly(true);
        if (!query.prepare(select(QStringLiteral("rowid > ? ORDER BY rowid")))) {
          unreadable(query.lastError());
          failed = true;
        } else {
          query.addBindValue(after);
          if (query.exec()) {
            while (query.next()) {
              last = query.value(0).toLongLong();
              hand(query);
            }
          }
          if (query.lastError().isValid()) {
            unreadable(query.lastError());
            failed = true;
          }
        }
      }
      if (!failed) {
        return;
      }
      if (!indexListed_) {
        // The index lists the rows (rowid included) without touching the table's pages.
        indexComplete_ = listIndexedRows();
        indexListed_ = true;
      }
      const std::optional<qint64> resume = firstReadableAfter(last);
      const qint64 gapEnd = resume ? *resume : kLastRowid;
      for (auto rowid = indexed_.upper_bound(last); rowid != indexed_.end() && *rowid <= gapEnd;
           ++rowid) {
        if (!read_.contains(*rowid)) {
          readOne(*rowid);
        }
      }
      if (!resume) {
        return;
      }
      after = *resume;
    }
  }

  // Whether the first row after `after` (if any) can be read in full.
  bool readableAfter(qint64 after) {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!query.prepare(select(QStringLiteral("rowid > ? ORDER BY rowid LIMIT 1")))) {
      return false;
    }
    query.addBindValue(after);
    if (!query.exec()) {
      return false;
    }
    query.next();
    return !query.lastError().isValid();
  }

  // The scan failed on the first row after `failedAfter`. Finds a point past it from which
  // the table reads again: steps of growing size find one, halving them finds the nearest
  // (the unreadable row, or the last rowid of the damaged page).
  std::optional<qint64> firstReadableAfter(qint64 failedAfter) {
    qint64 bad = failedAfter;
    for (int power = 0; power < 63; ++power) {
      const qint64 step = qint64{1} << power;
      const qint64 probe = bad > kLastRowid - step ? kLastRowid : bad + step;
      if (readableAfter(probe)) {
        qint64 good = probe;
        while (good - bad > 1) {
          const qint64 middle = bad + (good - bad) / 2;
          (readableAfter(middle) ? good : bad) = middle;
        }
        return good;
      }
      if (probe == kLastRowid) {
        break;
      }
      bad = probe;
    }
    return std::nullopt;
  }

  // Collects the rowids the table's unique index holds; true when all of it was read.
  bool listIndexedRows() {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral(
            "SELECT rowid FROM zym_records INDEXED BY sqlite_autoindex_zym_records_1"))) {
      return false;
    }
    if (query.exec()) {
      while (query.next()) {
        indexed_.insert(query.value(0).toLongLong());
      }
    }
    if (query.lastError().isValid()) {
      unreadable(query.lastError());
      return false;
    }
    return true;
  }

  bool readOne(qint64 rowid) {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!query.prepare(select(QStringLiteral("rowid = ?")))) {
      return false;
    }
    query.addBindValue(rowid);
    if (!query.exec() || !query.next()) {
      return false;
    }
    hand(query);
    return true;
  }

  QSqlDatabase& db_;
  const std::function<void(const LocalDbStoredRow&)>& onRow_;
  LocalDbSalvageResult& result_;
  QString stampColumn_ = QStringLiteral("0");
  std::set<qint64> read_;
  std::set<qint64> indexed_;
  bool indexListed_ = false;
  bool indexComplete_ = false;
};

void readDeletions(QSqlDatabase& db, const std::function<void(const LocalDbDeletion&)>& onDeletion,
                   LocalDbSalvageResult& result) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (query.exec(QStringLiteral("SELECT table_name, id, stamp FROM zym_deleted"))) {
    while (query.next()) {
      onDeletion(
          {query.value(0).toString(), query.value(1).toString(), query.value(2).toLongLong()});
    }
  }
  // Deletion marks only keep older copies elsewhere from coming back; none are counted.
  if (query.lastError().isValid()) {
    result.damaged = true;
    if (result.problem.isEmpty()) {
      result.problem = query.lastError().text();
    }
  }
}

}  // namespace

LocalDbSalvageResult salvageLocalDbFile(
    const QString& filePath, const std::function<void(const LocalDbStoredRow&)>& onRow,
    const std::function<void(const LocalDbDeletion&)>& onDeletion) {
  LocalDbSalvageResult result;
  const QFileInfo info(filePath);
  if (!info.exists()) {
    return result;
  }
  if (info.isFile() && info.size() == 0 &&
      QFileInfo(filePath + QStringLiteral("-wal")).size() == 0) {
    result.damaged = true;
    result.moreMayBeLost = true;
    result.problem = QStringLiteral("the file is empty");
    return result;
  }
  SourceConnection source(filePath);
  if (!source.opened()) {
    result.damaged = true;
    result.moreMayBeLost = true;
    result.problem = source.db().lastError().text();
    return result;
  }
  Salvage salvage(source.db(), onRow, result);
  bool hasDeletions = false;
  if (!salvage.findTables(hasDeletions)) {
    // No readable list of tables: nothing can be found, nor counted.
    result.moreMayBeLost = result.damaged;
    return result;
  }
  salvage.run();
  if (hasDeletions) {
    readDeletions(source.db(), onDeletion, result);
  }
  return result;
}

}  // namespace zym
