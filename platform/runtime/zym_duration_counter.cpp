#include "platform/runtime/zym_duration_counter.h"

#include "platform/runtime/debug_print.h"

#include <utility>

namespace zym {

ZymDurationCounter::ZymDurationCounter(Clock clock)
    : clock_(clock ? std::move(clock) : Clock(&datetime::DateTime::now)), start_(clock_()) {}

std::int64_t ZymDurationCounter::difStart(const QString& name,
                                          std::int64_t criticalDurationMs) const {
  const std::int64_t elapsedUs =
      clock_().microsecondsSinceEpoch() - start_.microsecondsSinceEpoch();
  // Reported in whole milliseconds, but judged on the full duration: 100.4 ms is too long
  // for a limit of 100 ms.
  const std::int64_t elapsed = elapsedUs / 1000;
  const QString line =
      name + QStringLiteral(" = ") + QString::number(elapsed) + QStringLiteral(" ms");
  if (criticalDurationMs > 0 && elapsedUs > criticalDurationMs * 1000) {
    runtime::printWarning(line);
  } else {
    runtime::debugPrint(line);
  }
  return elapsed;
}

}  // namespace zym
