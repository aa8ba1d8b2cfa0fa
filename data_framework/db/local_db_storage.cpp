#include "data_framework/db/local_db_storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>
#include <vector>

namespace zym {

namespace {

qint64 steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void note(const QString& text) { runtime::debugPrint(QStringLiteral("[zym_data] ") + text); }

}  // namespace

LocalDbStorage::LocalDbStorage(LocalDbOptions options)
    : directory_(std::move(options.directory)), clockMs_(std::move(options.clockMs)) {
  if (directory_.isEmpty()) {
    directory_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  }
  if (!clockMs_) {
    clockMs_ = steadyMs;
  }
}

LocalDbStorage::~LocalDbStorage() {
  tables_.clear();
  if (collection_) {
    collection_->close();
  }
}

QString LocalDbStorage::collectionName(const QString& databaseName, int index) {
  return index == 0 ? QStringLiteral("/") + databaseName
                    : QStringLiteral("/%1%2").arg(databaseName).arg(index + 1);
}

QString LocalDbStorage::collectionFilePath(int index) const {
  return directory_ + collectionName(databaseName_, index) + QStringLiteral(".sqlite");
}

QStringList LocalDbStorage::allTableNames() const {
  return QStringList(tableNames_.begin(), tableNames_.end());
}

void LocalDbStorage::addTableNames(const QStringList& names) {
  for (const QString& name : names) {
    if (!name.isEmpty()) {
      tableNames_.insert(name);
    }
  }
  if (collection_) {
    collection_->addTableNames(names);
  }
}

void LocalDbStorage::open(const QString& databaseName, const QStringList& tableNames) {
  addTableNames(tableNames);
  if (initialized_) {
    return;
  }
  databaseName_ = databaseName;
  unopenedIndexes_.clear();
  lastReinitializationMs_.reset();
  QDir().mkpath(directory_);
  for (int index = 0; index < kCollectionCount; ++index) {
    if (auto opened = openAtStart(index)) {
      useCollection(std::move(opened), index);
      lastTriedIndex_ = index;
      initialized_ = true;
      available_ = true;
      carryBackOthers();
      return;
    }
  }
  initialized_ = true;
  available_ = false;
  note(QStringLiteral("local store: no collection opens; the store is off for this run"));
}

std::shared_ptr<LocalDbCollection> LocalDbStorage::openAtStart(int index) {
  const QString path = collectionFilePath(index);
  const bool existed = QFileInfo::exists(path);
  try {
    return LocalDbCollection::open(path, allTableNames());
  } catch (const LocalDbError& error) {
    if (existed && isDamagedLocalDbError(error)) {
      return replaceDamaged(index, error.message());
    }
    if (existed) {
      unopenedIndexes_.insert(index);
      reportNotOpened(index, error.message());
    }
    note(QStringLiteral("local store: collection %1 does not open, trying the next one (%2)")
             .arg(collectionName(databaseName_, index), error.message()));
    return nullptr;
  }
}

std::shared_ptr<LocalDbCollection> LocalDbStorage::replaceDamaged(int index,
                                                                  const QString& reason) {
  const QString path = collectionFilePath(index);
  const QString kept = keepDamagedFile(path);
  if (kept.isEmpty()) {
    // It cannot be moved aside, so no fresh file can take its place: it stays untouched.
    unopenedIndexes_.insert(index);
    reportNotOpened(index, reason);
    return nullptr;
  }
  try {
    auto fresh = LocalDbCollection::open(path, allTableNames());
    const LocalDbSalvageResult salvage = fresh->carryFrom(kept, LocalDbCarry::replace);
    reportDamage({.index = index, .reason = reason, .keptAs = kept, .carriedInto = index}, salvage);
    return fresh;
  } catch (const std::exception& error) {
    // Its records were not carried: it goes back in place, untouched, for the next start.
    note(QStringLiteral("local store: no fresh collection %1 in place of the damaged one (%2)")
             .arg(collectionName(databaseName_, index), QString::fromUtf8(error.what())));
    putBack(kept, index);
    reportNotOpened(index, reason);
    return nullptr;
  }
}

void LocalDbStorage::putBack(const QString& kept, int index) {
  const QString path = collectionFilePath(index);
  removeFiles(path);
  if (!moveFiles(kept, path)) {
    note(QStringLiteral("local store: the damaged file stays at %1").arg(kept));
  }
  unopenedIndexes_.insert(index);
}

void LocalDbStorage::carryBackOthers() {
  for (int index = 0; index < kCollectionCount; ++index) {
    if (index != collectionIndex_ && !unopenedIndexes_.contains(index) &&
        QFileInfo::exists(collectionFilePath(index))) {
      carryBack(index);
    }
  }
  if (!unopenedIndexes_.empty()) {
    return;  // they may hold older copies of records deleted since
  }
  try {
    collection_->dropDeletionMarks();
  } catch (const std::exception& error) {
    note(QStringLiteral("local store: cannot drop deletion marks (%1)")
             .arg(QString::fromUtf8(error.what())));
  }
}

void LocalDbStorage::carryBack(int index) {
  const QString path = collectionFilePath(index);
  const QString name = collectionName(databaseName_, index);
  QString source = path;
  QString damage;
  try {
    // Only to learn whether it is whole; the carry reads it through a connection of its own.
    LocalDbCollection::open(path, {})->close();
  } catch (const LocalDbError& error) {
    if (!isDamagedLocalDbError(error)) {
      unopenedIndexes_.insert(index);
      reportNotOpened(index, error.message());
      return;
    }
    damage = error.message();
    source = keepDamagedFile(path);
    if (source.isEmpty()) {
      unopenedIndexes_.insert(index);
      reportNotOpened(index, damage);
      return;
    }
  }
  LocalDbSalvageResult salvage;
  try {
    salvage = collection_->carryFrom(source, LocalDbCarry::merge);
  } catch (const std::exception& error) {
    // The open collection could not take them: the file stays for the next start.
    note(QStringLiteral("local store: records of %1 could not be carried back (%2)")
             .arg(name, QString::fromUtf8(error.what())));
    if (source == path) {
      unopenedIndexes_.insert(index);
    } else {
      putBack(source, index);
    }
    return;
  }
  if (source != path) {
    reportDamage(
        {.index = index, .reason = damage, .keptAs = source, .carriedInto = collectionIndex_},
        salvage);
    return;
  }
  if (salvage.damaged) {
    // Damaged since it was checked: what was read is carried; keep the file aside.
    const QString kept = keepDamagedFile(path);
    if (kept.isEmpty()) {
      unopenedIndexes_.insert(index);
    }
    reportDamage({.index = index,
                  .reason = salvage.problem,
                  .keptAs = kept,
                  .carriedInto = collectionIndex_},
                 salvage);
    return;
  }
  removeCollectionFile(index);
  note(QStringLiteral("local store: records of %1 carried back into %2")
           .arg(name, collectionName(databaseName_, collectionIndex_)));
}

namespace {

const std::array<QString, 3> kLogSuffixes = {QStringLiteral("-wal"), QStringLiteral("-shm"),
                                             QStringLiteral("-journal")};

}  // namespace

bool LocalDbStorage::moveFiles(const QString& from, const QString& to) {
  if (!QFile::rename(from, to)) {
    return false;
  }
  // Its logs belong to it: a log left behind would be read into another file of that name.
  for (const QString& log : kLogSuffixes) {
    if (QFileInfo::exists(from + log) && !QFile::rename(from + log, to + log) &&
        !(log == QStringLiteral("-shm") && QFile::remove(from + log))) {
      QFile::rename(to, from);
      note(QStringLiteral("local store: cannot move %1 to %2").arg(from + log, to + log));
      return false;
    }
  }
  return true;
}

void LocalDbStorage::removeFiles(const QString& path) {
  // The file first: while it stays, so do its logs.
  if (QFileInfo::exists(path) && !QFile::remove(path)) {
    note(QStringLiteral("local store: cannot remove %1").arg(path));
    return;
  }
  for (const QString& log : kLogSuffixes) {
    QFile::remove(path + log);
  }
}

QString LocalDbStorage::keepDamagedFile(const QString& filePath) const {
  const QString suffix = QStringLiteral(".sqlite");
  const QString base = filePath.endsWith(suffix) ? filePath.chopped(suffix.size()) : filePath;
  QString kept;
  for (int number = 1;; ++number) {
    kept = QStringLiteral("%1.damaged-%2%3").arg(base).arg(number).arg(suffix);
    if (!QFileInfo::exists(kept) && !QFileInfo::exists(kept + QStringLiteral("-wal"))) {
      break;
    }
  }
  if (!moveFiles(filePath, kept)) {
    note(QStringLiteral("local store: cannot move the damaged file %1 aside").arg(filePath));
    return {};
  }
  return kept;
}

void LocalDbStorage::removeCollectionFile(int index) const {
  const QString path = collectionFilePath(index);
  removeFiles(path);
  if (QFileInfo::exists(path)) {
    note(QStringLiteral("local store: %1 stays after being carried back; it will be carried "
                        "again (the newest copies still win)")
             .arg(path));
  }
}

void LocalDbStorage::report(LocalDbRecoveryReport report) {
  note(report.text());
  reports_.push_back(std::move(report));
  if (listener_) {
    listener_(reports_.back());
  }
}

void LocalDbStorage::reportNotOpened(int index, const QString& reason) {
  LocalDbRecoveryReport notOpened;
  notOpened.kind = LocalDbRecoveryReport::Kind::notOpened;
  notOpened.collection = collectionName(databaseName_, index);
  notOpened.filePath = collectionFilePath(index);
  notOpened.reason = reason;
  report(std::move(notOpened));
}

void LocalDbStorage::reportDamage(const Damage& damage, const LocalDbSalvageResult& salvage) {
  report({.kind = LocalDbRecoveryReport::Kind::damaged,
          .collection = collectionName(databaseName_, damage.index),
          .filePath = collectionFilePath(damage.index),
          .reason = damage.reason,
          .keptAs = damage.keptAs,
          .carriedInto = collectionName(databaseName_, damage.carriedInto),
          .recordsCarried = salvage.rowsRead,
          .recordsLost = salvage.rowsLost,
          .moreMayBeLost = salvage.moreMayBeLost});
}

void LocalDbStorage::useCollection(std::shared_ptr<LocalDbCollection> collection, int index) {
  tables_.clear();
  if (collection_ && collection_ != collection) {
    collection_->close();
  }
  collection_ = std::move(collection);
  collectionIndex_ = index;
}

LocalDbTable LocalDbStorage::table(const QString& name) {
  if (const auto cached = tables_.constFind(name); cached != tables_.constEnd()) {
    return *cached;
  }
  if (!available_ || !collection_) {
    throw LocalDbError(
        QStringLiteral("local store: table \"%1\": the store is not available").arg(name));
  }
  if (!collection_->hasTable(name)) {
    throw LocalDbError(QStringLiteral("local store: table \"%1\": no such table (type not "
                                      "registered when the store was opened)")
                           .arg(name));
  }
  LocalDbTable opened(collection_, name);
  tables_.insert(name, opened);
  return opened;
}

QCoro::Task<bool> LocalDbStorage::reinitialize() {
  return gate_.run([this] { return performReinitialization(); });
}

std::shared_ptr<LocalDbCollection> LocalDbStorage::openMoveTarget(int index) {
  const QString path = collectionFilePath(index);
  try {
    return LocalDbCollection::open(path, allTableNames());
  } catch (const LocalDbError& error) {
    // Whatever a damaged target held was carried at start-up or is older than what moves
    // there now; it is kept aside all the same.
    if (!isDamagedLocalDbError(error) || keepDamagedFile(path).isEmpty()) {
      throw;
    }
  }
  return LocalDbCollection::open(path, allTableNames());
}

QCoro::Task<bool> LocalDbStorage::performReinitialization() {
  if (!initialized_ || databaseName_.isEmpty()) {
    co_return false;
  }
  const qint64 now = clockMs_();
  if (lastReinitializationMs_ && now - *lastReinitializationMs_ < kReinitializationSpacingMs) {
    co_return false;
  }
  lastReinitializationMs_ = now;
  const int from = collectionIndex_;
  const QString fromPath = collectionFilePath(from);
  while (++lastTriedIndex_ < kCollectionCount) {
    const int index = lastTriedIndex_;
    if (index == from || unopenedIndexes_.contains(index)) {
      note(QStringLiteral("local store: collection %1 may hold records of its own; not moving "
                          "there")
               .arg(collectionName(databaseName_, index)));
      continue;
    }
    std::shared_ptr<LocalDbCollection> next;
    LocalDbSalvageResult salvage;
    try {
      next = openMoveTarget(index);
      // The move happens even when part of the old file cannot be read: staying on it
      // would fail every operation that reaches the damaged part.
      salvage = next->carryFrom(fromPath, LocalDbCarry::replace);
    } catch (const std::exception& error) {
      note(QStringLiteral("local store: cannot move to %1 (%2)")
               .arg(collectionName(databaseName_, index), QString::fromUtf8(error.what())));
      if (next) {
        next->close();
      }
      continue;
    }
    note(QStringLiteral("local store: moved from %1 to %2 with %3 record(s)")
             .arg(collectionName(databaseName_, from), collectionName(databaseName_, index))
             .arg(salvage.rowsRead));
    useCollection(std::move(next), index);
    available_ = true;
    if (salvage.damaged) {
      // Closed by now (useCollection): moved aside, it is never carried back over the
      // records it could not give.
      reportDamage({.index = from,
                    .reason = salvage.problem,
                    .keptAs = keepDamagedFile(fromPath),
                    .carriedInto = index},
                   salvage);
    }
    co_return true;
  }
  initialized_ = false;
  available_ = false;
  tables_.clear();
  note(QStringLiteral("local store: no collection left to move to; the store is off"));
  co_return false;
}

}  // namespace zym
