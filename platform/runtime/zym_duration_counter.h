#pragma once

#include "platform/datetime/date_time.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace zym {

// Measures how long an operation took and logs it, in yellow when it took too long.
class ZymDurationCounter final {
 public:
  using Clock = std::function<datetime::DateTime()>;

  // Starts counting now; tests pass a clock of their own.
  explicit ZymDurationCounter(Clock clock = {});

  // Whole milliseconds since the start (truncated), logged as "<name> = <ms> ms". The line
  // is a warning when criticalDurationMs is above 0 and the elapsed time is longer.
  std::int64_t difStart(const QString& name, std::int64_t criticalDurationMs = 0) const;

 private:
  Clock clock_;
  datetime::DateTime start_;
};

}  // namespace zym
