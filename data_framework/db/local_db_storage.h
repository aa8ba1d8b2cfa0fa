#pragma once

#include "data_framework/db/local_db_collection.h"
#include "data_framework/db/local_db_error.h"
#include "data_framework/db/local_db_recovery_report.h"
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
#include <vector>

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
// A collection k is the file "<directory>/<name>[k+1].sqlite" (no number for k = 0). The
// records hold offline queues, so the store never leaves a collection that still holds data
// without carrying it:
// - A known storage failure moves the store to the next free number, and the move copies the
//   records over first, row by row: a damaged page costs only its own rows. The move happens
//   even when the copy is incomplete; the damaged file is then moved aside (kept, never
//   used again) and the loss is reported.
// - Start-up opens the first collection that opens (a damaged one is replaced by a fresh file
//   holding what could be read from it, the damaged file kept aside and the loss reported),
//   then carries every other numbered collection file back into it, record by record, the
//   copy written last winning, and removes the files it carried. A file that exists but does
//   not open stays where it is, is never overwritten, and is carried back at a later start.
// Whatever was lost or left behind is reported (recoveryReports, the listener, the log).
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
  [[nodiscard]] const std::shared_ptr<LocalDbCollection>& collection() const { return collection_; }

  // The named table of the open collection, cached until the collection changes. Throws a
  // LocalDbError when the store is off or the name is no table of it.
  [[nodiscard]] LocalDbTable table(const QString& name);

  // Moves to the next free numbered collection with every record that can be read (once for
  // concurrent callers); false when nothing moved.
  [[nodiscard]] QCoro::Task<bool> reinitialize();

  // What the store did about collection files it could not use as they were, oldest first.
  [[nodiscard]] const std::vector<LocalDbRecoveryReport>& recoveryReports() const {
    return reports_;
  }
  // Called with each new report (on the thread of the store).
  void setRecoveryListener(LocalDbRecoveryListener listener) { listener_ = std::move(listener); }
  // Numbered collections that exist but did not open: kept for a later carry-back.
  [[nodiscard]] const std::set<int>& unopenedIndexes() const { return unopenedIndexes_; }

  // Runs a synchronous operation on the store. A recoverable failure reinitialises it and,
  // when that succeeded, runs the operation again on the new collection; when it did not,
  // the result is R{} or the failure is rethrown. Other failures pass on.
  template <typename R>
  [[nodiscard]] QCoro::Task<R> withRepair(std::function<R()> operation, WhenRepairFails whenFails);

 private:
  [[nodiscard]] QCoro::Task<bool> performReinitialization();
  // Start-up: the collection of the index, or nullptr when it cannot be used.
  [[nodiscard]] std::shared_ptr<LocalDbCollection> openAtStart(int index);
  // A fresh collection in place of a damaged one, holding what could be read of it.
  [[nodiscard]] std::shared_ptr<LocalDbCollection> replaceDamaged(int index, const QString& reason);
  void carryBackOthers();
  void carryBack(int index);
  // A collection to move to: the file of the index, opened (a damaged one replaced).
  [[nodiscard]] std::shared_ptr<LocalDbCollection> openMoveTarget(int index);
  // Moves a damaged file (and its logs) aside; the new path, or empty when it stayed.
  [[nodiscard]] QString keepDamagedFile(const QString& filePath) const;
  // Puts a file moved aside back as the collection of the index, kept from moves.
  void putBack(const QString& kept, int index);
  // A file with its logs: moved (false when it stayed), removed.
  static bool moveFiles(const QString& from, const QString& to);
  static void removeFiles(const QString& path);
  void removeCollectionFile(int index) const;
  void report(LocalDbRecoveryReport report);
  void reportNotOpened(int index, const QString& reason);
  // A damaged collection: which, why, where its file was kept and where its records went.
  struct Damage final {
    int index = 0;
    QString reason;
    QString keptAs;
    int carriedInto = 0;
  };
  void reportDamage(const Damage& damage, const LocalDbSalvageResult& salvage);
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
  // Collections whose file exists but did not open: they may hold records the open one has
  // not got, so no move ever overwrites them.
  std::set<int> unopenedIndexes_;
  std::shared_ptr<LocalDbCollection> collection_;
  QHash<QString, LocalDbTable> tables_;
  LocalDbReinitializationGate gate_;
  std::vector<LocalDbRecoveryReport> reports_;
  LocalDbRecoveryListener listener_;
};

template <typename R>
QCoro::Task<R> LocalDbStorage::withRepair(std::function<R()> operation, WhenRepairFails whenFails) {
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
