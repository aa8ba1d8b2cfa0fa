#pragma once

#include <chrono>

namespace zym {

// The fixed durations of the server calls; tests shorten them.
struct ZymProviderTimings final {
  std::chrono::milliseconds defaultConnectTimeout{15000};
  std::chrono::milliseconds defaultReceiveTimeout{120000};
  // Sign-in calls.
  std::chrono::milliseconds authRequestTimeout{15000};
  // Calls made while a connect runs: time-out and deadline of one attempt.
  std::chrono::milliseconds authConnectTimeout{5000};
  // Calls made while a connect runs: the wait between attempts.
  std::chrono::milliseconds authConnectDelayFactor{500};
  // Bound of the whole version check.
  std::chrono::milliseconds versionCheckBound{10000};
};

}  // namespace zym
