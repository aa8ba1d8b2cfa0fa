#include "platform/preferences/preference_store.h"

#include "platform/runtime/bounded_json.h"

#include <nlohmann/json.hpp>

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <utility>

namespace preferences {
namespace {

std::shared_ptr<PreferenceStore>& installedStore() {
  static std::shared_ptr<PreferenceStore> store;
  return store;
}

QString nextConnectionName() {
  static QAtomicInteger<int> counter = 0;
  return QStringLiteral("zelvaro_preferences_%1").arg(counter.fetchAndAddRelaxed(1));
}

[[noreturn]] void fail(const QString& what, const QSqlError& error) {
  throw PreferenceError(what + QStringLiteral(": ") + error.text());
}

// Escapes LIKE's wildcards so that a prefix matches itself only.
QString likePrefix(const QString& prefix) {
  QString escaped = prefix;
  escaped.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
  escaped.replace(QStringLiteral("%"), QStringLiteral("\\%"));
  escaped.replace(QStringLiteral("_"), QStringLiteral("\\_"));
  return escaped + QStringLiteral("%");
}

nlohmann::ordered_json parseStored(const QString& key, const QString& text) {
  try {
    return runtime::parseBoundedJson(text.toStdString());
  } catch (const nlohmann::json::exception& e) {
    throw PreferenceError(QStringLiteral("preference ") + key + QStringLiteral(" is unreadable: ") +
                          QString::fromUtf8(e.what()));
  }
}

}  // namespace

std::shared_ptr<PreferenceStore> PreferenceStore::open(const QString& filePath,
                                                       PreferenceStoreOptions options) {
  const QFileInfo info(filePath);
  if (!QDir().mkpath(info.absolutePath())) {
    throw PreferenceError(QStringLiteral("cannot create the folder of ") + filePath);
  }
  const QString name = nextConnectionName();
  std::shared_ptr<PreferenceStore> store(new PreferenceStore(filePath, name));
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
  db.setDatabaseName(filePath);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options.busyTimeout.count()));
  if (!db.open()) {
    fail(QStringLiteral("cannot open preferences ") + filePath, db.lastError());
  }
  QSqlQuery query(db);
  // WAL keeps readers and the writer apart; FULL makes each commit reach the disk before
  // the call returns.
  const QStringList setup = {
      QStringLiteral("PRAGMA journal_mode=WAL"),
      QStringLiteral("PRAGMA synchronous=FULL"),
      QStringLiteral("CREATE TABLE IF NOT EXISTS preferences ("
                     "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID"),
  };
  for (const QString& statement : setup) {
    if (!query.exec(statement)) {
      fail(QStringLiteral("cannot prepare preferences ") + filePath, query.lastError());
    }
  }
  return store;
}

QString PreferenceStore::defaultFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         QStringLiteral("/preferences.sqlite");
}

std::shared_ptr<PreferenceStore> PreferenceStore::instance() {
  auto& store = installedStore();
  if (!store) {
    store = open(defaultFilePath());
    // Closed while the application object goes, before Qt's SQL connection registry does:
    // a store left to the static destructors would close its connection in a registry that
    // is already gone and crash the exit.
    static const bool releaseAtExit = [] {
      qAddPostRoutine([] { installedStore().reset(); });
      return true;
    }();
    Q_UNUSED(releaseAtExit);
  }
  return store;
}

void PreferenceStore::setInstance(std::shared_ptr<PreferenceStore> store) {
  installedStore() = std::move(store);
}

PreferenceStore::PreferenceStore(QString filePath, QString connectionName)
    : filePath_(std::move(filePath)), connectionName_(std::move(connectionName)) {}

PreferenceStore::~PreferenceStore() {
  {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(connectionName_);
}

std::optional<nlohmann::ordered_json> PreferenceStore::value(const QString& key) const {
  QSqlQuery query(QSqlDatabase::database(connectionName_, false));
  query.prepare(QStringLiteral("SELECT value FROM preferences WHERE key = ?"));
  query.addBindValue(key);
  if (!query.exec()) {
    fail(QStringLiteral("cannot read preference ") + key, query.lastError());
  }
  if (!query.next()) {
    return std::nullopt;
  }
  return parseStored(key, query.value(0).toString());
}

void PreferenceStore::setValue(const QString& key, const nlohmann::ordered_json& value) {
  QSqlQuery query(QSqlDatabase::database(connectionName_, false));
  query.prepare(
      QStringLiteral("INSERT INTO preferences (key, value) VALUES (?, ?) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value"));
  query.addBindValue(key);
  query.addBindValue(QString::fromStdString(value.dump()));
  if (!query.exec()) {
    fail(QStringLiteral("cannot write preference ") + key, query.lastError());
  }
}

bool PreferenceStore::contains(const QString& key) const { return value(key).has_value(); }

void PreferenceStore::remove(const QString& key) {
  QSqlQuery query(QSqlDatabase::database(connectionName_, false));
  query.prepare(QStringLiteral("DELETE FROM preferences WHERE key = ?"));
  query.addBindValue(key);
  if (!query.exec()) {
    fail(QStringLiteral("cannot remove preference ") + key, query.lastError());
  }
}

std::optional<QString> PreferenceStore::getString(const QString& key) const {
  const auto stored = value(key);
  if (!stored || !stored->is_string()) {
    return std::nullopt;
  }
  return QString::fromStdString(stored->get<std::string>());
}

void PreferenceStore::setString(const QString& key, const QString& value) {
  setValue(key, value.toStdString());
}

std::optional<bool> PreferenceStore::getBool(const QString& key) const {
  const auto stored = value(key);
  if (!stored || !stored->is_boolean()) {
    return std::nullopt;
  }
  return stored->get<bool>();
}

void PreferenceStore::setBool(const QString& key, bool value) { setValue(key, value); }

std::optional<qint64> PreferenceStore::getInt(const QString& key) const {
  const auto stored = value(key);
  if (!stored || !stored->is_number_integer()) {
    return std::nullopt;
  }
  return stored->get<qint64>();
}

void PreferenceStore::setInt(const QString& key, qint64 value) { setValue(key, value); }

std::vector<std::pair<QString, nlohmann::ordered_json>> PreferenceStore::entriesWithPrefix(
    const QString& prefix) const {
  QSqlQuery query(QSqlDatabase::database(connectionName_, false));
  query.prepare(QStringLiteral(
      "SELECT key, value FROM preferences WHERE key LIKE ? ESCAPE '\\' ORDER BY key"));
  query.addBindValue(likePrefix(prefix));
  if (!query.exec()) {
    fail(QStringLiteral("cannot scan preferences ") + prefix, query.lastError());
  }
  std::vector<std::pair<QString, nlohmann::ordered_json>> entries;
  while (query.next()) {
    const QString key = query.value(0).toString();
    // LIKE ignores case for ASCII letters; the prefix must match exactly.
    if (!key.startsWith(prefix)) {
      continue;
    }
    entries.emplace_back(key, parseStored(key, query.value(1).toString()));
  }
  return entries;
}

std::vector<QString> PreferenceStore::keysWithPrefix(const QString& prefix) const {
  std::vector<QString> keys;
  for (auto& [key, value] : entriesWithPrefix(prefix)) {
    keys.push_back(key);
  }
  return keys;
}

int PreferenceStore::removeWithPrefix(const QString& prefix) {
  const std::vector<QString> keys = keysWithPrefix(prefix);
  QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
  if (!db.transaction()) {
    fail(QStringLiteral("cannot remove preferences ") + prefix, db.lastError());
  }
  QSqlQuery query(db);
  query.prepare(QStringLiteral("DELETE FROM preferences WHERE key = ?"));
  for (const QString& key : keys) {
    query.addBindValue(key);
    if (!query.exec()) {
      const QSqlError error = query.lastError();
      db.rollback();
      fail(QStringLiteral("cannot remove preferences ") + prefix, error);
    }
  }
  if (!db.commit()) {
    const QSqlError error = db.lastError();
    db.rollback();
    fail(QStringLiteral("cannot remove preferences ") + prefix, error);
  }
  return static_cast<int>(keys.size());
}

}  // namespace preferences
