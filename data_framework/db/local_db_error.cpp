#include "data_framework/db/local_db_error.h"

#include <array>
#include <utility>

namespace zym {

LocalDbError::LocalDbError(const QString& message, QString nativeCode)
    : std::runtime_error(message.toStdString()), nativeCode_(std::move(nativeCode)) {}

bool isRecoverableLocalDbError(const QString& failureText) {
  const QString text = failureText.toLower();
  static const std::array<QLatin1StringView, 12> kMarkers = {
      QLatin1StringView("rename"),
      QLatin1StringView("compact"),
      QLatin1StringView("notfounderror"),
      QLatin1StringView("object store"),
      QLatin1StringView("database connection is closing"),
      // SQLite through QtSql: the connection was closed or lost its file.
      QLatin1StringView("database not open"),
      QLatin1StringView("driver not loaded"),
      QLatin1StringView("disk i/o error"),
      QLatin1StringView("database disk image is malformed"),
      QLatin1StringView("file is not a database"),
      QLatin1StringView("attempt to write a readonly database"),
      QLatin1StringView("no such table: zym_records"),
  };
  for (const auto& marker : kMarkers) {
    if (text.contains(marker)) {
      return true;
    }
  }
  return text.contains(QLatin1StringView("invalidstateerror")) &&
         text.contains(QLatin1StringView("idbdatabase"));
}

bool isRecoverableLocalDbError(const std::exception& failure) {
  return isRecoverableLocalDbError(QString::fromUtf8(failure.what()));
}

bool isRecoverableLocalDbError(const std::exception_ptr& failure) {
  if (!failure) {
    return false;
  }
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return isRecoverableLocalDbError(error);
  } catch (...) {
    return false;
  }
}

bool isDamagedLocalDbError(const LocalDbError& failure) {
  // SQLITE_CORRUPT (11) and SQLITE_NOTADB (26), extended codes included.
  bool ok = false;
  const int code = failure.nativeCode().toInt(&ok);
  if (ok && ((code & 0xff) == 11 || (code & 0xff) == 26)) {
    return true;
  }
  const QString text = failure.message().toLower();
  return text.contains(QLatin1StringView("database disk image is malformed")) ||
         text.contains(QLatin1StringView("file is not a database"));
}

}  // namespace zym
