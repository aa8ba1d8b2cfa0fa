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

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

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

// SQLite's page size in the store's files.
inline constexpr qsizetype kPageSize = 4096;

// Damages the page of the file that holds `needle` (a text only one record's value holds):
// every byte of it becomes 0xFF, which no page type starts with. Gives the number of times
// `countInPage` occurs in the page before, i.e. how many records the page held when each
// record's value holds it once; -1 when no page holds the needle.
inline int damagePageHolding(const QString& filePath, const QByteArray& needle,
                             const QByteArray& countInPage) {
  QByteArray bytes = readFile(filePath);
  const qsizetype at = bytes.indexOf(needle);
  if (at < 0) {
    return -1;
  }
  const qsizetype page = at / kPageSize;
  const QByteArray before = bytes.mid(page * kPageSize, kPageSize);
  bytes.replace(page * kPageSize, kPageSize, QByteArray(kPageSize, '\xff'));
  writeFile(filePath, bytes);
  return static_cast<int>(before.count(countInPage));
}

// Overwrites `length` bytes of the file from `offset` with 0xFF.
inline void overwriteBytes(const QString& filePath, qsizetype offset, qsizetype length) {
  QByteArray bytes = readFile(filePath);
  bytes.replace(offset, length, QByteArray(length, '\xff'));
  writeFile(filePath, bytes);
}

inline void truncateFile(const QString& filePath, qsizetype size) {
  QFile file(filePath);
  ASSERT_TRUE(file.resize(size));
}

// JSON nested `depth` levels deep (arrays in arrays) under the key "name" of a map with the
// given id: about 2 * depth bytes.
inline QByteArray hostileDeepRow(const QString& id, int depth) {
  return QByteArray("{\"id\":\"") + id.toUtf8() + QByteArray("\",\"name\":") +
         QByteArray(depth, '[') + QByteArray(depth, ']') + QByteArray("}");
}

// Closes a store's connection behind its back, the way a failing disk or another component
// would; the store's next statement then fails with "database not open".
inline void breakConnection(const QString& connectionName) {
  QSqlDatabase::database(connectionName, false).close();
}

}  // namespace localdbtest
