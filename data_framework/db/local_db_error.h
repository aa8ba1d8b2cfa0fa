#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace zym {

// A failure of the device store: the text names the operation and carries the storage
// engine's own message, so that the recoverable ones can be recognised by their text.
class LocalDbError final : public std::runtime_error {
 public:
  explicit LocalDbError(const QString& message, QString nativeCode = {});

  [[nodiscard]] QString message() const { return QString::fromStdString(what()); }
  // SQLite's result code as text ("11" for a damaged file), empty when the failure is ours.
  [[nodiscard]] const QString& nativeCode() const { return nativeCode_; }

 private:
  QString nativeCode_;
};

// Whether reopening the store on the next numbered collection repairs the failure. Besides
// the texts that browser-backed stores report, the SQLite failures of a connection that
// went bad under us count: a closed connection, I/O errors, a damaged or replaced file.
[[nodiscard]] bool isRecoverableLocalDbError(const QString& failureText);
[[nodiscard]] bool isRecoverableLocalDbError(const std::exception& failure);
[[nodiscard]] bool isRecoverableLocalDbError(const std::exception_ptr& failure);

// Whether the failure says the file itself is damaged (SQLite's SQLITE_CORRUPT or
// SQLITE_NOTADB, a failed integrity check, a truncated file), as opposed to a file that could
// not be reached (locked, no access, an I/O error), which may open again later.
[[nodiscard]] bool isDamagedLocalDbError(const LocalDbError& failure);

}  // namespace zym
