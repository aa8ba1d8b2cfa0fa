#pragma once

// The server-corrected clock that all shared match timing reads: the device clock plus an
// offset measured against the server's "/Api/GetServerTime" (three timed samples, the median
// of the good ones), measured after each data load and on resume after a long pause or
// while the calibration is not good.

#include "platform/datetime/date_time.h"

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zym {
class ZymDataProvider;
}

namespace model {

enum class ServerTimeCalibration { pending, ok, failed };

// "ServerTimeCalibration.ok".
[[nodiscard]] QString serverTimeCalibrationText(ServerTimeCalibration state);

struct ServerTimeResolution final {
  // Server time minus device time, in microseconds.
  std::int64_t offset = 0;
  ServerTimeCalibration state = ServerTimeCalibration::pending;
};

// The median of the good samples when there are any (state ok); else, after answers
// without a zone marker, the previous offset with ok kept or failed; else nothing changes.
[[nodiscard]] ServerTimeResolution resolveServerTimeCalibration(
    std::int64_t previousOffset, ServerTimeCalibration previousState, int naiveCount,
    const std::vector<std::int64_t>& goodSamples);
// The element at n / 2 of the sorted samples: the middle of three, the larger of two.
// Zero for no samples.
[[nodiscard]] std::int64_t medianDuration(std::vector<std::int64_t> samples);
// False only for a good calibration and a pause shorter than 30 minutes.
[[nodiscard]] bool serverTimeRecalibrateOnResume(std::int64_t pauseMicroseconds,
                                                 ServerTimeCalibration state);

// The device clock and the waits of the calibration; tests install their own.
struct ServerTimeClock final {
  // The device's current (local) time.
  std::function<datetime::DateTime()> now;
  std::function<QCoro::Task<>(std::chrono::milliseconds)> sleep;

  [[nodiscard]] static ServerTimeClock system();
};

// How the calibration reports its warnings (text, properties); by default to the crash
// reports as warnings.
using ServerTimeWarn = std::function<void(const QString& text, const QVariantMap& properties)>;

class ServerTimeCalibrator final {
 public:
  static constexpr std::chrono::milliseconds kSamplePause{120};
  static constexpr int kSamples = 3;
  static constexpr int kRounds = 4;
  // Bound of one server-time request: the calibration must not hang on a silent server.
  static constexpr std::chrono::milliseconds kRequestTimeout{10000};

  explicit ServerTimeCalibrator(ServerTimeClock clock = ServerTimeClock::system(),
                                ServerTimeWarn warn = {});
  ~ServerTimeCalibrator();
  ServerTimeCalibrator(const ServerTimeCalibrator&) = delete;
  ServerTimeCalibrator& operator=(const ServerTimeCalibrator&) = delete;

  void setProvider(std::shared_ptr<zym::ZymDataProvider> provider);

  // Device time plus the offset; never waits, never fails.
  [[nodiscard]] datetime::DateTime nowServer() const;
  [[nodiscard]] std::int64_t serverTimeOffset() const;
  [[nodiscard]] ServerTimeCalibration serverTimeCalibration() const;
  [[nodiscard]] std::optional<datetime::DateTime> serverTimePausedAt() const;

  // The server's current time. Fails with a state error without a provider, and with the
  // request's failure or a format error otherwise.
  [[nodiscard]] QCoro::Task<datetime::DateTime> getServerTime();
  // One calibration of up to three samples; the new or kept offset.
  [[nodiscard]] QCoro::Task<std::int64_t> calibrateServerTime();
  // Up to four calibrations, 5, 20 and 60 s apart, until one is good.
  [[nodiscard]] QCoro::Task<> calibrateWithRetries();
  // Starts calibrateWithRetries without waiting for it.
  void startServerTimeCalibration();

  void noteServerTimePaused();
  // Recalibrates in the background when the pause or the state asks for it.
  void onAppResumedRecalibrate(std::int64_t pauseMicroseconds);
  // The resume handler: the pause since the first pause (zero when none), cleared, then
  // onAppResumedRecalibrate.
  void resumed();
  void disposeServerTimeCalibration();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace model
