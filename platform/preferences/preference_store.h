#pragma once

#include <QString>
#include <chrono>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace preferences {

// A preference could not be read or written; the message names the key and SQLite's error.
class PreferenceError final : public std::runtime_error {
 public:
  explicit PreferenceError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct PreferenceStoreOptions final {
  // How long a write waits for another connection's lock before it fails.
  std::chrono::milliseconds busyTimeout{5000};
};

// The device's key-value preferences: one SQLite table in WAL mode. Every write is durable
// when the call returns (its own transaction, synchronous=FULL) and throws PreferenceError
// when it is not; values are JSON (texts, numbers, booleans, lists, maps). UI thread only.
class PreferenceStore final {
 public:
  // Opens or creates the store file (and its folder); throws PreferenceError.
  [[nodiscard]] static std::shared_ptr<PreferenceStore> open(const QString& filePath,
                                                             PreferenceStoreOptions options = {});
  // "preferences.sqlite" in the application's data folder.
  [[nodiscard]] static QString defaultFilePath();
  // The process-wide store: the installed one, else the default file opened on first use.
  [[nodiscard]] static std::shared_ptr<PreferenceStore> instance();
  // Installs the process-wide store (tests, a private location); none reopens the default.
  static void setInstance(std::shared_ptr<PreferenceStore> store);

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  [[nodiscard]] const QString& filePath() const { return filePath_; }

  [[nodiscard]] std::optional<nlohmann::ordered_json> value(const QString& key) const;
  void setValue(const QString& key, const nlohmann::ordered_json& value);
  [[nodiscard]] bool contains(const QString& key) const;
  // Removing a missing key is no error.
  void remove(const QString& key);

  // A text value; none when the key is missing or holds something else.
  [[nodiscard]] std::optional<QString> getString(const QString& key) const;
  void setString(const QString& key, const QString& value);
  [[nodiscard]] std::optional<bool> getBool(const QString& key) const;
  void setBool(const QString& key, bool value);
  [[nodiscard]] std::optional<qint64> getInt(const QString& key) const;
  void setInt(const QString& key, qint64 value);

  // Every entry whose key starts with the prefix, ordered by key.
  [[nodiscard]] std::vector<std::pair<QString, nlohmann::ordered_json>> entriesWithPrefix(
      const QString& prefix) const;
  [[nodiscard]] std::vector<QString> keysWithPrefix(const QString& prefix) const;
  // Removes every entry whose key starts with the prefix; returns how many went.
  int removeWithPrefix(const QString& prefix);

 private:
  PreferenceStore(QString filePath, QString connectionName);

  QString filePath_;
  QString connectionName_;
};

}  // namespace preferences
