#pragma once

#include <QCoroTask>
#include <QString>

namespace service {

// The instance number of this process, decided once at start. Copies of the application
// run side by side under one user share the preference store, so every key that must not
// collide between them carries the instance suffix handed out here.
class InstanceConfig final {
 public:
  InstanceConfig() = delete;

  // Resolves the number from ZELVARO_INSTANCE or the first free marker slot (ports
  // 49200..49215 on 127.0.0.1) and keeps the marker for the life of the process. Only the
  // first call does anything; errors of that call pass out (see InstanceResolver).
  [[nodiscard]] static QCoro::Task<> ensureResolved();

  // 0 until resolved and for the first instance.
  [[nodiscard]] static int id();

  // Empty for instance 0, otherwise "_<number>".
  [[nodiscard]] static QString suffix();

  // The key or box name followed by the suffix: "link_language" -> "link_language_2".
  [[nodiscard]] static QString key(const QString& keyOrBoxName);

  [[nodiscard]] static QString suffixFor(int instanceId);
  [[nodiscard]] static QString keyFor(const QString& keyOrBoxName, int instanceId);
};

}  // namespace service
