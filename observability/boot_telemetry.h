#pragma once

#include <QString>
#include <QVariantMap>

namespace observability {

// Timed debug lines for the steps of one launch, from start to done. Process-wide.
class BootTelemetry final {
 public:
  BootTelemetry() = delete;

  // Starts the launch clock, prints the version banner and records the step "start".
  // Does nothing while the clock already runs.
  static void start();

  // Prints "[BOOT] +<ms>ms  <name>" (followed by two blanks and the data when given).
  static void step(const QString& name, const QVariantMap& data = {});

  // Ends the launch: prints "[BOOT] +<ms>ms  DONE (<reason>)" once and stops the clock.
  static void done(const QString& reason = QStringLiteral("init finished"));

  // Whether the launch has been declared done.
  [[nodiscard]] static bool isDone();
};

// A map as the boot lines print it: "{key: value, other: value}".
[[nodiscard]] QString formatBootData(const QVariantMap& data);

}  // namespace observability
