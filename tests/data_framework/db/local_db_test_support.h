#pragma once

#include "platform/runtime/debug_print.h"

#include <QByteArray>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace localdbtest {

// Collects the debug lines written while it lives.
class DebugLines final {
 public:
  DebugLines() {
    previous_ = runtime::setPrintSink([this](const QString& line) { lines_.append(line); });
  }
  ~DebugLines() { runtime::setPrintSink(previous_); }
  DebugLines(const DebugLines&) = delete;
  DebugLines& operator=(const DebugLines&) = delete;

  [[nodiscard]] const QStringList& lines() const { return lines_; }
  [[nodiscard]] bool any(const QString& part) const {
    for (const QString& line : lines_) {
      if (line.contains(part)) {
        return true;
      }
    }
    return false;
  }

 private:
  runtime::PrintSink previous_;
  QStringList lines_;
};

// Runs statements on a collection file through a connection of its own, as another program
// (or a damaged disk) would.
inline void runSql(const QString& filePath, const QString& sql, const QVariantList& values = {}) {
  const QString name = QStringLiteral("localdbtest_raw");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(filePath);
    ASSERT_TRUE(db.open());
    QSqlQuery query(db);
    ASSERT_TRUE(query.prepare(sql)) << sql.toStdString();
    for (const QVariant& value : values) {
      query.addBindValue(value);
    }
    ASSERT_TRUE(query.exec()) << sql.toStdString();
    query.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

// Stores a row whose value is the given bytes, bypassing every check of the store.
inline void putRawRow(const QString& filePath, const QString& table, const QString& id,
                      const QByteArray& value) {
  runSql(filePath,
         QStringLiteral("INSERT INTO zym_records (table_name, id, value) VALUES (?, ?, ?)"),
         {table, id, value});
}

inline void writeFile(const QString& filePath, const QByteArray& bytes) {
  QFile file(filePath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

inline QByteArray readFile(const QString& filePath) {
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  return file.readAll();
}

// Closes a store's connection behind its back, the way a failing disk or another component
// would; the store's next statement then fails with "database not open".
inline void breakConnection(const QString& connectionName) {
  QSqlDatabase::database(connectionName, false).close();
}

}  // namespace localdbtest
