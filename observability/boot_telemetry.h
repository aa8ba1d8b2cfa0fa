#pragma once

#include "observability/boot_clock.h"

#include <QString>
#include <QVariantMap>

#include <chrono>
#include <memory>

namespace observability {

// Timed debug lines and crash-report breadcrumbs for the steps of one launch, from start to
// done, and the watchdog that reports a start that hangs. Process-wide.
class BootTelemetry final {
 public:
  BootTelemetry() = delete;

  static constexpr std::chrono::milliseconds kHangAfter{20000};
  static constexpr std::chrono::milliseconds kPlausibleHangLimit{40000};

  // Starts the launch clock, prints the version banner, tags the crash reports with the
  // version, arms the hang watchdog and records the step "start". Does nothing while the
  // clock already runs.
  static void start();

  // Prints "[BOOT] +<ms>ms  <name>" (followed by two blanks and the data when given) and
  // leaves a breadcrumb in the category "boot".
  static void step(const QString& name, const QVariantMap& data = {});

  // Ends the launch once: stops the watchdog, finishes the boot stage machine, prints
  // "[BOOT] +<ms>ms  DONE (<reason>)", reports a recovery after a hang and stops the clock.
  static void done(const QString& reason = QStringLiteral("init finished"));

  // Whether the launch has been declared done.
  [[nodiscard]] static bool isDone();

  // A watchdog that fires much later than armed was throttled (the machine slept): only up
  // to 40 s since arming counts as a hang.
  [[nodiscard]] static bool isPlausibleHang(std::chrono::milliseconds sinceArmed);

  // The clock of the stopwatch and the watchdog (the system clock unless replaced).
  static void setClock(std::shared_ptr<BootClock> clock);
  // Forgets the launch (tests only): idle again, nothing reported.
  static void resetForTesting();
};

// A map as the boot lines print it: "{key: value, other: value}".
[[nodiscard]] QString formatBootData(const QVariantMap& data);

}  // namespace observability
