#include "backend/record_store.h"

#include <nlohmann/json.hpp>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

namespace backend {

namespace {

[[noreturn]] void fail(const QString& what, const QSqlError& error) {
  throw std::runtime_error((what + QStringLiteral(": ") + error.text()).toStdString());
}

QSqlQuery prepared(const QString& connection, const QString& sql) {
  QSqlQuery query(QSqlDatabase::database(connection, false));
  if (!query.prepare(sql)) fail(QStringLiteral("record store"), query.lastError());
  return query;
}

void run(QSqlQuery& query) {
  if (!query.exec()) fail(QStringLiteral("record store"), query.lastError());
}

nlohmann::ordered_json parse(const QString& text) {
  return nlohmann::ordered_json::parse(text.toStdString());
}

}  // namespace

RecordStore::RecordStore(const QString& databasePath)
    : connectionName_(QStringLiteral("local_backend_") +
                      QUuid::createUuid().toString(QUuid::WithoutBraces)) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
  db.setDatabaseName(databasePath.isEmpty() ? QStringLiteral(":memory:") : databasePath);
  if (!db.open()) fail(QStringLiteral("cannot open the record store"), db.lastError());
  QSqlQuery create(db);
  // seq orders reads without sorting: the order records were first stored in.
  if (!create.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS records ("
                                  "type TEXT NOT NULL, id TEXT NOT NULL, "
                                  "seq INTEGER NOT NULL, body TEXT NOT NULL, "
                                  "PRIMARY KEY (type, id))"))) {
    fail(QStringLiteral("cannot create the record table"), create.lastError());
  }
}

RecordStore::~RecordStore() {
  {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(connectionName_);
}

void RecordStore::put(const QString& typeName, const QString& id,
                      const nlohmann::ordered_json& record) {
  QSqlQuery query = prepared(
      connectionName_, QStringLiteral("INSERT INTO records (type, id, seq, body) VALUES (?, ?, "
                                      "(SELECT IFNULL(MAX(seq), 0) + 1 FROM records), ?) "
                                      "ON CONFLICT (type, id) DO UPDATE SET body = excluded.body"));
  query.addBindValue(typeName);
  query.addBindValue(id);
  query.addBindValue(QString::fromStdString(record.dump()));
  run(query);
}

std::optional<nlohmann::ordered_json> RecordStore::find(const QString& typeName,
                                                        const QString& id) const {
  QSqlQuery query = prepared(connectionName_,
                             QStringLiteral("SELECT body FROM records WHERE type = ? AND id = ?"));
  query.addBindValue(typeName);
  query.addBindValue(id);
  run(query);
  if (!query.next()) return std::nullopt;
  return parse(query.value(0).toString());
}

std::vector<nlohmann::ordered_json> RecordStore::all(const QString& typeName) const {
  QSqlQuery query = prepared(
      connectionName_, QStringLiteral("SELECT body FROM records WHERE type = ? ORDER BY seq"));
  query.addBindValue(typeName);
  run(query);
  std::vector<nlohmann::ordered_json> records;
  while (query.next()) records.push_back(parse(query.value(0).toString()));
  return records;
}

void RecordStore::clear() {
  QSqlQuery query = prepared(connectionName_, QStringLiteral("DELETE FROM records"));
  run(query);
}

}  // namespace backend
