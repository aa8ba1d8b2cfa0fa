#pragma once

#include "platform/reactive/change_signal.h"
#include "platform/reactive/read_tracking.h"

#include <QObject>

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace reactive {

// A value that tells its subscribers when it changes. `set` notifies only when the new value
// differs from the old one (types without == always notify); `refresh` notifies regardless,
// for views that must be rebuilt although the value stayed the same. A read of `value` inside
// a tracked build (DataListener, TrackedBuilder) subscribes that build to the value.
//
// Movable, not copyable: subscriptions follow the value when it moves.
template <typename T>
class Observable final {
 public:
  using Callback = std::function<void(const T&)>;

  explicit Observable(T initial = T{}) : state_(std::make_unique<State>(std::move(initial))) {}

  [[nodiscard]] const T& value() const {
    ReadTracking::record(&state_->signal);
    return state_->value;
  }

  // Stores the value; returns true (and notifies) when it changed.
  bool set(T value) {
    if constexpr (std::equality_comparable<T>) {
      if (state_->value == value) {
        return false;
      }
    }
    state_->value = std::move(value);
    state_->signal.notify();
    return true;
  }

  void refresh() { state_->signal.notify(); }

  // Calls `callback` with the new value on every notification until `context` is destroyed
  // or the returned connection is disconnected.
  QMetaObject::Connection subscribe(const QObject* context, Callback callback) const {
    const State* state = state_.get();
    return QObject::connect(&state_->signal, &ChangeSignal::changed, context,
                            [state, callback = std::move(callback)] { callback(state->value); });
  }

  // The Qt signal itself, for connecting slots directly.
  [[nodiscard]] ChangeSignal* signal() const { return &state_->signal; }

 private:
  struct State {
    explicit State(T initial) : value(std::move(initial)) {}
    T value;
    mutable ChangeSignal signal;
  };

  std::unique_ptr<State> state_;
};

}  // namespace reactive
