#pragma once

#include "data_framework/db/local_db_storage.h"
#include "data_framework/db/local_db_table.h"
#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/records/zym_data_item.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <exception>
#include <utility>
#include <vector>

namespace zym {

// The device store of records: records of local storage and the application's queues of
// undelivered changes. Each record is kept as the JSON map of its fields in the table of
// its server type name, table-part rows in the tables of their row types; all tables of one
// numbered collection live in one SQLite file in the user's documents directory.
//
// Every operation completes on the UI thread. Writes are durable when they complete; a write
// or delete that was not done throws (a LocalDbError), also when the store is off. A known
// storage failure moves the store to the next numbered collection with every record that can
// be read and the operation runs again there (see LocalDbStorage). Records a damaged or
// unopened file kept from the store are reported (recoveryReports, setRecoveryListener) for
// the application to tell the user, and written to the debug log.
class ZymLocalDb final {
 public:
  static constexpr auto kDatabaseName = "marnetto";

  // The store of the current data context (the program's: in the user's documents
  // directory); created on first use.
  [[nodiscard]] static ZymLocalDb& instance();

  // A store of its own (tests give it a temporary directory and a clock).
  explicit ZymLocalDb(LocalDbOptions options = {});
  ZymLocalDb(const ZymLocalDb&) = delete;
  ZymLocalDb& operator=(const ZymLocalDb&) = delete;

  // Opens the store with a table for every registered type; start-up calls it once all
  // types are registered. Extra table names join the open collection. When no collection
  // opens the store stays off for the run: queries give nothing, writes and deletes throw.
  [[nodiscard]] QCoro::Task<> init(QStringList extraTableNames = {});

  // The table of a server type name. A type registered after init gets its table here.
  [[nodiscard]] QCoro::Task<LocalDbTable> getTable(QString typeName);

  // The records of the prototype's type that pass the filter, sorted and paged by the
  // parameters, each (with its table-part rows) marked local and, unless the parameters
  // read detached, merged into the identity-map cache. Primary-key conditions of the filter
  // narrow the records read only where they bound the result (see
  // ZymCompare::primaryKeyCandidates); every record read is tested with the filter. Records
  // that are stored but unreadable are left out with a debug line. Gives an empty list when
  // the store is off or a storage failure could not be repaired.
  [[nodiscard]] QCoro::Task<ZymRecordList> requestItems(ZymDataItemPtr prototype,
                                                        ZymDataRequestParams params);

  // Writes records with their table parts in one transaction, each into the table of its own
  // type (a list may mix types); rows removed from a table part since the last write are
  // deleted. Records without id get one, every record's state becomes fill, and all go into
  // the identity-map cache. Throws when the records were not written.
  [[nodiscard]] QCoro::Task<> postItems(ZymRecordList items);

  // Deletes the records (by id), each from the table of its own type, in one transaction;
  // their rows stay. Throws when they were not deleted.
  [[nodiscard]] QCoro::Task<> deleteItems(ZymRecordList items);

  // Moves to the next numbered collection with every record that can be read; false when
  // nothing moved.
  [[nodiscard]] QCoro::Task<bool> reinitializeDatabase() { return storage_.reinitialize(); }

  // What the store did about collection files it could not use as they were (damaged ones
  // and ones that did not open), with how many records could not be read; the reports of
  // init are here when it completes.
  [[nodiscard]] const std::vector<LocalDbRecoveryReport>& recoveryReports() const {
    return storage_.recoveryReports();
  }
  // Called with each later report, on the UI thread.
  void setRecoveryListener(LocalDbRecoveryListener listener) {
    storage_.setRecoveryListener(std::move(listener));
  }

  [[nodiscard]] static bool isRecoverableLocalDbError(const std::exception& failure) {
    return zym::isRecoverableLocalDbError(failure);
  }

  [[nodiscard]] bool isInitialized() const { return storage_.isInitialized(); }
  [[nodiscard]] bool isAvailable() const { return storage_.isAvailable(); }
  [[nodiscard]] int collectionIndex() const { return storage_.collectionIndex(); }
  [[nodiscard]] const QString& databaseName() const { return storage_.databaseName(); }
  [[nodiscard]] LocalDbStorage& storage() { return storage_; }

 private:
  [[nodiscard]] LocalDbTable tableOf(const QString& typeName);
  [[nodiscard]] ZymRecordList readItems(const ZymDataItem& prototype,
                                        const ZymDataRequestParams& params);
  void writeItems(const ZymRecordList& items);
  void removeItems(const ZymRecordList& items);
  // Throws when the store cannot take a write or delete at all.
  void requireWritable(const ZymRecordList& items, const char* what) const;

  LocalDbStorage storage_;
};

}  // namespace zym
