#pragma once

#include <QCoroTask>
#include <chrono>
#include <functional>

namespace service {

// The time of start-up and server selection: the wall clock (milliseconds since the epoch)
// and the waits of head starts, pauses, probe limits and the stale check. Process-wide and
// replaceable, so that tests move time by hand instead of sleeping.
class ServiceClock final {
 public:
  using Now = std::function<std::chrono::milliseconds()>;
  using Sleep = std::function<QCoro::Task<>(std::chrono::milliseconds delay)>;

  // Milliseconds since the epoch.
  [[nodiscard]] static std::chrono::milliseconds now();
  // Waits on the event loop (a zero or negative delay still yields once).
  [[nodiscard]] static QCoro::Task<> sleep(std::chrono::milliseconds delay);
  // Empty functions restore the system clock and the real timer.
  static void install(Now now, Sleep sleep);

  ServiceClock() = delete;
};

}  // namespace service
