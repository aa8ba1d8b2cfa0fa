#pragma once

#include "data_framework/db/local_db_salvage.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace zym {

// One stored record of a table: its key and its JSON map.
struct LocalDbRecord {
  QString id;
  nlohmann::ordered_json value;
};

// How a collection takes the records of another collection file.
enum class LocalDbCarry {
  // This collection becomes a copy of the other (a move to a new collection).
  replace,
  // Record by record, the copy written last wins; deletion marks count as writes (the
  // carry-back of a start-up).
  merge,
};

// One collection of the device store: a single SQLite file (WAL) holding named tables of
// JSON maps keyed by id.
//
// All tables share one SQL table keyed by (table name, id). Table names are the server type
// names of records; keeping them as bound values means no text from a type ever becomes part
// of a statement, any name is safe, and a new type needs no schema change. Rows keep the
// order in which they were first written (rowid), which is the order queues expect.
//
// Every row carries the time it was written (microseconds, never going back within a
// collection), and a deletion leaves a mark with its time: when two collections hold the
// same record, the copy written last wins (LocalDbCarry::merge).
//
// Every write is durable when the call returns (synchronous=FULL) and every failure is
// thrown as a LocalDbError naming the file, the operation and SQLite's message. A file that
// fails SQLite's integrity check (or exists with no bytes at all) does not open: it throws
// a LocalDbError that isDamagedLocalDbError recognises.
class LocalDbCollection final {
 public:
  // Opens the file, creating it when missing; throws LocalDbError when it is no usable store.
  [[nodiscard]] static std::shared_ptr<LocalDbCollection> open(const QString& filePath,
                                                               const QStringList& tableNames);
  // The stamp of a write: microseconds of the system clock (replaced in tests; kept by the
  // current data context).
  static void setStampClockForTesting(std::function<qint64()> clockUs);
  ~LocalDbCollection();
  LocalDbCollection(const LocalDbCollection&) = delete;
  LocalDbCollection& operator=(const LocalDbCollection&) = delete;

  [[nodiscard]] const QString& filePath() const { return filePath_; }
  [[nodiscard]] const QString& connectionName() const { return connectionName_; }
  [[nodiscard]] bool hasTable(const QString& name) const;
  [[nodiscard]] QStringList tableNames() const;
  void addTableNames(const QStringList& names);

  // Reads. A record whose stored JSON is unreadable (or no map) is left out with a debug line
  // and stays stored untouched; the other records are returned.
  [[nodiscard]] std::vector<LocalDbRecord> readAll(const QString& table);
  // The records of the given ids, each once, in the order they were first written (as
  // readAll gives them); missing ids are skipped.
  [[nodiscard]] std::vector<LocalDbRecord> read(const QString& table, const QStringList& ids);
  [[nodiscard]] std::optional<nlohmann::ordered_json> read(const QString& table, const QString& id);
  // The ids among the given ones whose stored JSON reads as a map; no debug lines.
  [[nodiscard]] QStringList readableIds(const QString& table, const QStringList& ids);
  [[nodiscard]] qsizetype recordCount();

  // Writes; each is its own transaction unless it runs inside transaction().
  void write(const QString& table, const QString& id, const nlohmann::ordered_json& value);
  void remove(const QString& table, const QStringList& ids);
  // Runs the writes of the work as one transaction: on an exception none of them stays.
  void transaction(const std::function<void()>& work);

  // Carrying records between collections. Takes the rows (and deletion marks) of another
  // collection file, verbatim (tables of unknown names and unreadable rows included), read
  // row by row so that a damaged page costs only its own rows; in one transaction. A source
  // file that does not exist gives nothing (with replace: this collection ends up empty).
  // Failures of the source are in the result; failures of this collection throw.
  LocalDbSalvageResult carryFrom(const QString& sourceFilePath, LocalDbCarry how);
  // Drops the deletion marks: once no other collection file holds older copies, they have
  // nothing left to keep from coming back.
  void dropDeletionMarks();
  [[nodiscard]] qsizetype deletionMarkCount();

  void close();
  [[nodiscard]] bool isOpen() const;

 private:
  struct Statements;
  LocalDbCollection(QString filePath, QString connectionName, const QStringList& tableNames);

  void openConnection();
  void requireTable(const QString& table) const;
  void requireOpen(const QString& operation) const;
  [[nodiscard]] QString where(const QString& operation) const;
  // The stored texts of the given ids, each once, in the order first written.
  [[nodiscard]] std::vector<std::pair<QString, QByteArray>> fetch(const QString& table,
                                                                  const QStringList& ids);
  [[nodiscard]] std::optional<nlohmann::ordered_json> parse(const QString& table, const QString& id,
                                                            const QByteArray& text,
                                                            bool quiet = false) const;
  void checkIntegrity();
  void addStampColumnWhenMissing();
  void loadLastStamp();
  [[nodiscard]] qint64 nextStamp();
  void carryRow(const LocalDbStoredRow& row, LocalDbCarry how);
  void carryDeletion(const LocalDbDeletion& deletion, LocalDbCarry how);

  QString filePath_;
  QString connectionName_;
  std::set<QString> tableNames_;
  QSqlDatabase db_;
  std::unique_ptr<Statements> statements_;
  int transactionDepth_ = 0;
  qint64 lastStamp_ = 0;
};

}  // namespace zym
