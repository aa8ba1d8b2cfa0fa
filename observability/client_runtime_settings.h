#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace observability {

// The runtime settings the server hands out ("payment.rules", "server.entryPoints", ...): a
// text by key, and a revision that grows whenever they change so that screens can tell. One
// per data context. Holds nothing until the server's settings are applied.
class ClientRuntimeSettings final {
 public:
  [[nodiscard]] static ClientRuntimeSettings& instance();

  // The text of a key; none when the server sent none or an empty text.
  [[nodiscard]] std::optional<QString> value(const QString& key) const;
  [[nodiscard]] std::int64_t revision() const { return revision_; }
  // Whether a table from the server was stored in this run.
  [[nodiscard]] bool loaded() const { return loaded_; }
  // The stored table, empty texts included.
  [[nodiscard]] const QHash<QString, QString>& values() const { return values_; }

  // Replaces all settings with those the server sent; the revision grows when they differ.
  void replaceAll(const QHash<QString, QString>& values);
  // A table the server just sent: stored whole, marked loaded, the revision always grows.
  void store(const QHash<QString, QString>& values);

 private:
  QHash<QString, QString> values_;
  std::int64_t revision_ = 0;
  bool loaded_ = false;
};

}  // namespace observability
