#pragma once

#include <chrono>

class QTimer;

namespace observability {

// Notices stalls of the UI thread's event loop: a timer ticks on that loop, and a tick that
// comes much later than due means the loop was blocked. Each stall longer than the threshold
// leaves a breadcrumb with its length.
class UiFreezeTelemetry final {
 public:
  UiFreezeTelemetry() = delete;

  static constexpr std::chrono::milliseconds kTick{250};
  static constexpr std::chrono::milliseconds kThreshold{2000};

  // Starts the watchdog once per process (later calls do nothing).
  static void start();
  [[nodiscard]] static bool isRunning();
  // The check of one tick: the stall it saw (beyond the tick), or zero.
  [[nodiscard]] static std::chrono::milliseconds stallOf(std::chrono::milliseconds sinceLastTick);
};

}  // namespace observability
