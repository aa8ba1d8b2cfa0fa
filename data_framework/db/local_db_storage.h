#pragma once

#include "data_framework/db/local_db_collection.h"
#include "data_framework/db/local_db_error.h"
#include "data_framework/db/local_db_reinitialization_gate.h"
#include "data_framework/db/local_db_table.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>

namespace zym {

struct LocalDbOptions {
  // Folder of the collection files; empty means the user's documents directory.
  QString directory;
  // Milliseconds of a steady clock; keeps reinitialisations apart. Tests inject their own.
  std::function<qint64()> clockMs;
};

// What an operation gives when its storage failure could not be repaired.
enum class WhenRepairFails { giveDefault, rethrow };

// The numbered collections of the device store and the move between them.
//
// A collection k is the file "<directory>/<name>[k+1].sqlite" (no number for k = 0). Start-up
// opens the first one that opens. When a known storage failure strikes, the store moves to
// the next number and carries every record over first: the records hold offline queues, so
// the move must never start from an empty collection while the old file still holds data.
// The old collection is then marked with its successor, and the next start, which begins
// again at the first collection, follows the marks and carries the newest records back.
class LocalDbStorage final {
 public:
  static constexpr int kCollectionCount = 10;
  static constexpr qint64 kReinitializationSpacingMs = 500;

  explicit LocalDbStorage(LocalDbOptions options = {});
  ~LocalDbStorage();
  LocalDbStorage(const LocalDbStorage&) = delete;
  LocalDbStorage& operator=(const LocalDbStorage&) = delete;

  // "/marnetto" for index 0, "/marnetto2" ... "/marnetto10" for indexes 1 to 9.
  [[nodiscard]] static QString collectionName(const QString& databaseName, int index);
  [[nodiscard]] QString collectionFilePath(int index) const;
  [[nodiscard]] const QString& directory() const { return directory_; }

  // Opens the store (a no-op when it is open); afterwards it is initialised, and available
  // when a collection opened.
  void open(const QString& databaseName, const QStringList& tableNames);
  // New table names join the open collection; the single SQL table needs no schema change.
  void addTableNames(const QStringList& names);

  [[nodiscard]] bool isInitialized() const { return initialized_; }
  [[nodiscard]] bool isAvailable() const { return available_; }
  [[nodiscard]] int collectionIndex() const { return collectionIndex_; }
  [[nodiscard]] const QString& databaseName() const { return databaseName_; }
  [[nodiscard]] const std::shared_ptr<LocalDbCollection>& collection() const {
    return collection_;
  }

  // The named table of the open collection, cached until the collection changes. Throws a
  // LocalDbError when the store is off or the name is no table of it.
  [[nodiscard]] LocalDbTable table(const QString& name);

  // Moves to the next numbered collection with all records (once for concurrent callers);
  // false when nothing moved.
  QCoro::Task<bool> reinitialize();

  // Runs a synchronous operation on the store. A recoverable failure reinitialises it and,
  // when that succeeded, runs the operation again on the new collection; when it did not,
  // the result is R{} or the failure is rethrown. Other failures pass on.
  template <typename R>
  QCoro::Task<R> withRepair(std::function<R()> operation, WhenRepairFails whenFails);

 private:
  QCoro::Task<bool> performReinitialization();
  void followSuccessors();
  void markSuccessor(int index, int successor) const;
  void useCollection(std::shared_ptr<LocalDbCollection> collection, int index);
  [[nodiscard]] QStringList allTableNames() const;

  QString directory_;
  std::function<qint64()> clockMs_;
  QString databaseName_;
  std::set<QString> tableNames_;
  bool initialized_ = false;
  bool available_ = false;
  int collectionIndex_ = 0;
  // The last number a reinitialisation tried: a failed attempt uses its number up as well.
  int lastTriedIndex_ = 0;
  std::optional<qint64> lastReinitializationMs_;
  // Collections known to hold newer records than the open one (their file did not open at
  // start-up): never overwritten by a move.
  std::set<int> protectedIndexes_;
  std::shared_ptr<LocalDbCollection> collection_;
  QHash<QString, LocalDbTable> tables_;
  LocalDbReinitializationGate gate_;
};

template <typename R>
QCoro::Task<R> LocalDbStorage::withRepair(std::function<R()> operation,
                                          WhenRepairFails whenFails) {
  while (true) {
    std::exception_ptr failure;
    try {
      if constexpr (std::is_void_v<R>) {
        operation();
        co_return;
      } else {
        co_return operation();
      }
    } catch (...) {
      failure = std::current_exception();
    }
    if (!isRecoverableLocalDbError(failure)) {
      std::rethrow_exception(failure);
    }
    const bool repaired = co_await reinitialize();
    if (repaired) {
      continue;
    }
    if constexpr (!std::is_void_v<R> && !std::is_default_constructible_v<R>) {
      std::rethrow_exception(failure);
    }
    if (whenFails == WhenRepairFails::rethrow) {
      std::rethrow_exception(failure);
    }
    runtime::debugPrint(QStringLiteral("[zym_data] local store: storage failure not repaired, "
                                       "the operation gives up (%1)")
                            .arg(runtime::exceptionMessage(failure)));
    if constexpr (std::is_void_v<R>) {
      co_return;
    } else if constexpr (std::is_default_constructible_v<R>) {
      co_return R{};
    }
  }
}

}  // namespace zym
