#include "data_framework/db/local_db_storage.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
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
  protectedIndexes_.clear();
  lastReinitializationMs_.reset();
  QDir().mkpath(directory_);
  for (int index = 0; index < kCollectionCount; ++index) {
    try {
      useCollection(LocalDbCollection::open(collectionFilePath(index), allTableNames()), index);
      lastTriedIndex_ = index;
      initialized_ = true;
      available_ = true;
      followSuccessors();
      return;
    } catch (const std::exception& error) {
      note(QStringLiteral("local store: collection %1 does not open, trying the next one (%2)")
               .arg(collectionName(databaseName_, index), QString::fromUtf8(error.what())));
    }
  }
  initialized_ = true;
  available_ = false;
  note(QStringLiteral("local store: no collection opens; the store is off for this run"));
}

void LocalDbStorage::followSuccessors() {
  const int firstIndex = collectionIndex_;
  std::shared_ptr<LocalDbCollection> newest;
  int newestIndex = firstIndex;
  std::vector<int> visited{firstIndex};
  for (int hop = 0; hop < kCollectionCount; ++hop) {
    std::optional<int> next;
    try {
      next = (newest ? newest : collection_)->successorIndex();
    } catch (const std::exception& error) {
      note(QStringLiteral("local store: cannot read the successor mark (%1)")
               .arg(QString::fromUtf8(error.what())));
      break;
    }
    if (!next || *next < 0 || *next >= kCollectionCount ||
        std::find(visited.begin(), visited.end(), *next) != visited.end()) {
      break;
    }
    visited.push_back(*next);
    try {
      auto opened = LocalDbCollection::open(collectionFilePath(*next), allTableNames());
      if (newest) {
        newest->close();
      }
      newest = std::move(opened);
      newestIndex = *next;
    } catch (const std::exception& error) {
      // Its records stay in its file, which no move may overwrite in this run.
      protectedIndexes_.insert(*next);
      note(QStringLiteral("local store: collection %1 holds newer records but does not open "
                          "(%2); they stay in its file")
               .arg(collectionName(databaseName_, *next), QString::fromUtf8(error.what())));
      break;
    }
  }
  if (!newest) {
    return;
  }
  // Carry the newest records back, so that the numbers after the first stay free for moves.
  try {
    collection_->replaceContentsFrom(newest->filePath());
  } catch (const std::exception& error) {
    note(QStringLiteral("local store: records of %1 could not be carried back (%2); using it")
             .arg(collectionName(databaseName_, newestIndex), QString::fromUtf8(error.what())));
    useCollection(std::move(newest), newestIndex);
    lastTriedIndex_ = newestIndex;
    return;
  }
  try {
    newest->setSuccessorIndex(firstIndex);
  } catch (const std::exception& error) {
    note(QStringLiteral("local store: cannot mark %1 as carried back (%2)")
             .arg(collectionName(databaseName_, newestIndex), QString::fromUtf8(error.what())));
  }
  newest->close();
  note(QStringLiteral("local store: records of %1 carried back into %2")
           .arg(collectionName(databaseName_, newestIndex),
                collectionName(databaseName_, firstIndex)));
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
    throw LocalDbError(QStringLiteral("local store: table \"%1\": the store is not available")
                           .arg(name));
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

void LocalDbStorage::markSuccessor(int index, int successor) const {
  // Through a fresh connection: the old one is the one that failed.
  auto old = LocalDbCollection::open(collectionFilePath(index), {});
  old->setSuccessorIndex(successor);
  old->close();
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
  const int index = ++lastTriedIndex_;
  if (index >= kCollectionCount) {
    initialized_ = false;
    available_ = false;
    tables_.clear();
    note(QStringLiteral("local store: no collection left to move to; the store is off"));
    co_return false;
  }
  if (protectedIndexes_.contains(index)) {
    note(QStringLiteral("local store: collection %1 holds newer records; not moving there")
             .arg(collectionName(databaseName_, index)));
    co_return false;
  }
  try {
    auto next = LocalDbCollection::open(collectionFilePath(index), allTableNames());
    next->replaceContentsFrom(collectionFilePath(collectionIndex_));
    // Without the mark the next start would read the old, stale collection.
    markSuccessor(collectionIndex_, index);
    note(QStringLiteral("local store: moved from %1 to %2 with all records")
             .arg(collectionName(databaseName_, collectionIndex_),
                  collectionName(databaseName_, index)));
    useCollection(std::move(next), index);
    available_ = true;
    co_return true;
  } catch (const std::exception& error) {
    note(QStringLiteral("local store: cannot move to %1, staying on %2 (%3)")
             .arg(collectionName(databaseName_, index),
                  collectionName(databaseName_, collectionIndex_),
                  QString::fromUtf8(error.what())));
    co_return false;
  }
}

}  // namespace zym
