#pragma once

#include "platform/datetime/date_time.h"

#include <QString>

#include <chrono>
#include <optional>

namespace zym {

// The dates that stand for an absent date.
class ZymDateHelper final {
 public:
  // 1754-01-01 00:00:00 UTC.
  [[nodiscard]] static const datetime::DateTime& minDate();
  // minDate plus one day: 1754-01-02 00:00:00 UTC.
  [[nodiscard]] static const datetime::DateTime& emptyDateThreshold();
  // Not after emptyDateThreshold (instants compared, whatever the zones).
  [[nodiscard]] static bool isEmptyDate(const datetime::DateTime& date);
  [[nodiscard]] static datetime::DateTime clampToMinDate(const datetime::DateTime& date);
  // The time elapsed from local midnight of the date's calendar day to the date.
  [[nodiscard]] static std::chrono::microseconds timeToDuration(const datetime::DateTime& date);
};

}  // namespace zym
