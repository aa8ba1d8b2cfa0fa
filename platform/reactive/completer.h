#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace reactive {

// A one-shot result that coroutines can co_await: `complete` stores the value once (later
// calls are ignored) and resumes the waiting coroutines on the next turn of the event
// loop, never inside `complete`, so that whoever completes finishes its own work first.
// Copies share the same result.
template <typename T>
class Completer final {
 public:
  Completer() : state_(std::make_shared<State>()) {}

  // Returns false when the result was already set.
  bool complete(T value) const {
    if (state_->value) {
      return false;
    }
    state_->value = std::move(value);
    for (const std::coroutine_handle<> waiter : std::exchange(state_->waiters, {})) {
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }
    return true;
  }

  [[nodiscard]] bool isCompleted() const { return state_->value.has_value(); }

  auto operator co_await() const noexcept {
    struct Awaiter {
      std::shared_ptr<State> state;
      [[nodiscard]] bool await_ready() const noexcept { return state->value.has_value(); }
      void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
      T await_resume() const { return *state->value; }
    };
    return Awaiter{state_};
  }

 private:
  struct State {
    std::optional<T> value;
    std::vector<std::coroutine_handle<>> waiters;
  };

  std::shared_ptr<State> state_;
};

}  // namespace reactive
