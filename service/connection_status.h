#pragma once

#include <QString>
#include <QVariantMap>
#include <chrono>
#include <exception>
#include <optional>

#include "platform/reactive/observable.h"

namespace zym {
struct ZymRequestOutcome;
}

namespace service {

// A failure as the connection reports describe it: "type", "code" (API errors), the
// transport kind under "transport", "message" (cut to 300 characters and "…", secrets
// scrubbed).
[[nodiscard]] QVariantMap describeConnectionError(const std::exception_ptr& error);

// The application-wide connection-problem indicator. Failed contacts light it, any
// successful contact clears it. Problems are grouped into episodes: one starts with the first
// failure 60 s or more after the last clearing, counts flips and successes, and is reported
// as stale once when the indicator is still lit 60 s after it began although some contacts
// succeeded. UI thread only; times come from ServiceClock.
class ConnectionStatus final {
 public:
  static constexpr std::chrono::milliseconds kEpisodeGap{60000};
  static constexpr std::chrono::milliseconds kStaleAfter{60000};

  [[nodiscard]] static ConnectionStatus& instance();

  void noteSuccess(const QString& source);
  void noteFailure(const std::exception_ptr& error, const QString& source);
  void noteRequestOutcome(const zym::ZymRequestOutcome& outcome);
  void checkStale();
  // The stale timer's entry: runs the check unless the timer was cancelled or replaced.
  void checkStaleIfCurrent(quint64 generation);

  [[nodiscard]] reactive::Observable<bool>& indicator() { return indicator_; }
  [[nodiscard]] std::optional<std::chrono::milliseconds> episodeStart() const {
    return episodeStart_;
  }
  [[nodiscard]] int successesInEpisode() const { return successesInEpisode_; }
  [[nodiscard]] int flipsInEpisode() const { return flipsInEpisode_; }
  [[nodiscard]] bool staleReported() const { return staleReported_; }
  [[nodiscard]] const std::optional<QVariantMap>& lastFailure() const { return lastFailure_; }
  [[nodiscard]] const std::optional<QVariantMap>& lastRequestFailure() const {
    return lastRequestFailure_;
  }
  [[nodiscard]] std::optional<std::chrono::milliseconds> lastSuccessAt() const {
    return lastSuccessAt_;
  }
  [[nodiscard]] const std::optional<QString>& lastSuccessSource() const {
    return lastSuccessSource_;
  }
  [[nodiscard]] bool staleCheckScheduled() const { return staleTimer_.has_value(); }

  // A fresh state (tests).
  void resetForTests();

 private:
  ConnectionStatus() = default;
  [[nodiscard]] bool episodeOpen() const;
  void scheduleStaleCheck();

  reactive::Observable<bool> indicator_{false};
  std::optional<std::chrono::milliseconds> episodeStart_;
  std::optional<std::chrono::milliseconds> litAt_;
  int successesInEpisode_ = 0;
  int flipsInEpisode_ = 0;
  bool staleReported_ = false;
  std::optional<QVariantMap> lastFailure_;
  std::optional<std::chrono::milliseconds> lastSuccessAt_;
  std::optional<QString> lastSuccessSource_;
  std::optional<QVariantMap> lastRequestFailure_;
  std::optional<std::chrono::milliseconds> clearedAt_;
  // The generation of the pending stale check; a cancelled check finds another one.
  std::optional<quint64> staleTimer_;
  quint64 timerGeneration_ = 0;
};

}  // namespace service
