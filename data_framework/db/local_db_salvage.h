#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace zym {

// One stored row of a collection file as it lies on disk: never parsed, carried verbatim.
struct LocalDbStoredRow {
  QString table;
  QString id;
  QByteArray value;
  // When the row was written (see LocalDbCollection); 0 for files of before stamps.
  qint64 stamp = 0;
};

// The mark a deletion leaves, so that a carry-back by record does not bring the row back.
struct LocalDbDeletion {
  QString table;
  QString id;
  qint64 stamp = 0;
};

// What reading a collection file row by row found.
struct LocalDbSalvageResult {
  // Rows handed on.
  qsizetype rowsRead = 0;
  // Rows the file lists that could not be read.
  qsizetype rowsLost = 0;
  // Parts of the file that list its rows could not be read either, so more rows than
  // rowsLost may be gone (with rowsLost == 0: how many is unknown).
  bool moreMayBeLost = false;
  // Some part of the file could not be read.
  bool damaged = false;
  // The first storage failure met.
  QString problem;
};

// Reads every row of a collection file that can still be read, through a connection of its
// own, whatever state other connections to the file are in. A damaged page does not stop
// it: the rows before it, the rows after it and the rows the file's index still lists are
// read one by one, and the rows that stay unreadable are counted. A failure of the file
// never throws; a failure thrown by a callback (the target of the copy) passes on. A file
// that does not exist gives nothing.
[[nodiscard]] LocalDbSalvageResult salvageLocalDbFile(
    const QString& filePath, const std::function<void(const LocalDbStoredRow&)>& onRow,
    const std::function<void(const LocalDbDeletion&)>& onDeletion);

}  // namespace zym
