#pragma once

#include <QString>
#include <functional>

namespace zym {

// What the device store did about a collection file it could not use as it was: for the
// application to tell the user, and for the debug log.
struct LocalDbRecoveryReport {
  enum class Kind {
    // The file is damaged. The records that could be read were carried into `carriedInto`;
    // the file itself was moved aside to `keptAs` (empty when it could not be moved) and is
    // no longer used.
    damaged,
    // The file exists but did not open (locked, no access, an I/O error). Its records are
    // not available in this run; the file stays where it is, is never overwritten, and is
    // carried back (record by record, newest copy winning) at a start when it opens again.
    notOpened,
  };

  Kind kind = Kind::damaged;
  // The collection's name ("/marnetto2") and file.
  QString collection;
  QString filePath;
  // The storage engine's message.
  QString reason;
  // Where the damaged file is kept, and the collection its readable records went to.
  QString keptAs;
  QString carriedInto;
  qsizetype recordsCarried = 0;
  // Records the file lists that could not be read.
  qsizetype recordsLost = 0;
  // The parts of the file that list its records were damaged too: more records may be lost
  // than recordsLost says (with recordsLost == 0: how many is unknown).
  bool moreMayBeLost = false;

  [[nodiscard]] bool lostRecords() const { return recordsLost > 0 || moreMayBeLost; }
  // One line in English for the log (and for a notice until the application has its own).
  [[nodiscard]] QString text() const;
};

using LocalDbRecoveryListener = std::function<void(const LocalDbRecoveryReport&)>;

}  // namespace zym
