#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace observability {

// A scheduled callback that can be cancelled; cancelling after it fired does nothing.
class BootTimer {
 public:
  virtual ~BootTimer() = default;
  virtual void cancel() = 0;
};

// The time source of the start-up machinery: every time-out, retry pause and watchdog goes
// through one, so tests step time instead of waiting for it.
class BootClock {
 public:
  virtual ~BootClock() = default;
  [[nodiscard]] virtual QDateTime now() const = 0;
  // Runs `callback` once on the UI event loop after `delay`, unless cancelled first.
  [[nodiscard]] virtual std::unique_ptr<BootTimer> schedule(std::chrono::milliseconds delay,
                                                            std::function<void()> callback) = 0;
};

// Wall-clock time and QTimer.
class SystemBootClock final : public BootClock {
 public:
  [[nodiscard]] QDateTime now() const override;
  [[nodiscard]] std::unique_ptr<BootTimer> schedule(std::chrono::milliseconds delay,
                                                    std::function<void()> callback) override;
};

// Time that moves only when told to: `advance` fires the due callbacks in order of their due
// time. For tests and anything that must step time deterministically.
class ManualBootClock final : public BootClock {
 public:
  explicit ManualBootClock(QDateTime start = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000,
                                                                            Qt::UTC));

  [[nodiscard]] QDateTime now() const override { return now_; }
  [[nodiscard]] std::unique_ptr<BootTimer> schedule(std::chrono::milliseconds delay,
                                                    std::function<void()> callback) override;

  // Moves time forward, firing each callback due on the way at its own due time.
  void advance(std::chrono::milliseconds step);
  // Moves time forward without firing anything (a machine asleep); the overdue callbacks
  // fire at the next advance, at that later time.
  void skip(std::chrono::milliseconds step);
  // How many callbacks are scheduled and not cancelled.
  [[nodiscard]] int pending() const;

 private:
  struct Shared {
    std::multimap<qint64, std::pair<quint64, std::function<void()>>> due;
    quint64 lastId = 0;
  };

  QDateTime now_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace observability
