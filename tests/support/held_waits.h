#pragma once

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <cstddef>
#include <utility>
#include <vector>

namespace testsupport {

// A retry sleeper whose waits last until the test opens them: a stand-in for waits of
// minutes or hours. Install it with ZymRetryClock::install([&held](auto d) { return
// held.wait(d); }, ...). Open what is still held before the test ends (openAll): a wait
// never opened stays suspended, and its coroutine frames leak.
class HeldWaits final {
 public:
  HeldWaits() = default;
  HeldWaits(const HeldWaits&) = delete;
  HeldWaits& operator=(const HeldWaits&) = delete;

  [[nodiscard]] QCoro::Task<> wait(std::chrono::milliseconds delay) {
    asked_.push_back(delay);
    Gate gate{this};  // named: GCC 12 destroys a braced awaiter in co_await twice
    co_await gate;
  }

  // Every wait asked for so far, opened or not.
  [[nodiscard]] const std::vector<std::chrono::milliseconds>& asked() const { return asked_; }

  // Ends every wait that is still held.
  void openAll() {
    std::vector<std::coroutine_handle<>> held = std::exchange(held_, {});
    for (std::coroutine_handle<> waiter : held) waiter.resume();
  }

 private:
  struct Gate {
    HeldWaits* owner;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) const { owner->held_.push_back(waiter); }
    void await_resume() const noexcept {}
  };

  std::vector<std::chrono::milliseconds> asked_;
  std::vector<std::coroutine_handle<>> held_;
};

}  // namespace testsupport
