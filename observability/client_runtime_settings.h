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

  // The text of a key; none when the server sent none.
  [[nodiscard]] std::optional<QString> value(const QString& key) const;
  [[nodiscard]] std::int64_t revision() const { return revision_; }

  // Replaces all settings with those the server sent; the revision grows when they differ.
  void replaceAll(const QHash<QString, QString>& values);

 private:
  QHash<QString, QString> values_;
  std::int64_t revision_ = 0;
};

}  // namespace observability
