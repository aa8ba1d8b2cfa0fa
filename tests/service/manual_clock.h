#pragma once

#include <QCoreApplication>
#include <QCoroTask>

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <vector>

#include "service/service_clock.h"

namespace servicetest {

// The service clock moved by hand: now() is a settable time and sleeps end only when
// advance() passes their deadline, earliest first. Installed for its lifetime.
class ManualClock final {
 public:
  explicit ManualClock(
      std::chrono::milliseconds start = std::chrono::milliseconds(1'700'000'000'000))
      : now_(start) {
    service::ServiceClock::install([this] { return now_; },
                                   [this](std::chrono::milliseconds d) { return sleep(d); });
  }
  ~ManualClock() { service::ServiceClock::install({}, {}); }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  [[nodiscard]] std::chrono::milliseconds now() const { return now_; }
  [[nodiscard]] std::size_t sleepers() const { return waiters_.size(); }
  [[nodiscard]] const std::vector<std::chrono::milliseconds>& asked() const { return asked_; }

  // Moves time forward, ending every sleep due on the way (and what they start in turn).
  void advance(std::chrono::milliseconds by) {
    const auto target = now_ + by;
    settle();
    for (;;) {
      auto due = std::min_element(waiters_.begin(), waiters_.end(),
                                  [](const auto& a, const auto& b) { return a.at < b.at; });
      if (due == waiters_.end() || due->at > target) break;
      now_ = std::max(now_, due->at);
      const auto handle = due->handle;
      waiters_.erase(due);
      handle.resume();
      settle();
    }
    now_ = target;
    settle();
  }

 private:
  struct Waiter {
    std::chrono::milliseconds at;
    std::coroutine_handle<> handle;
  };
  struct Gate {
    ManualClock* clock;
    std::chrono::milliseconds at;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { clock->waiters_.push_back({at, h}); }
    void await_resume() const noexcept {}
  };

  QCoro::Task<> sleep(std::chrono::milliseconds delay) {
    asked_.push_back(delay);
    Gate gate{this, now_ + std::max(delay, std::chrono::milliseconds(0))};
    co_await gate;
  }

  static void settle() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  }

  std::chrono::milliseconds now_;
  std::vector<Waiter> waiters_;
  std::vector<std::chrono::milliseconds> asked_;
};

}  // namespace servicetest
