#pragma once

#include <QCoroTask>
#include <exception>
#include <memory>
#include <optional>

#include "platform/runtime/fire_and_forget.h"

namespace servicetest {

// A coroutine started now whose result the test reads later (after moving the clock).
template <typename T>
struct Running {
  std::shared_ptr<std::optional<T>> result = std::make_shared<std::optional<T>>();
  std::shared_ptr<std::exception_ptr> error = std::make_shared<std::exception_ptr>();
  [[nodiscard]] bool done() const { return result->has_value() || *error; }
};

template <typename T>
QCoro::Task<> keep(QCoro::Task<T> task, Running<T> slot) {
  try {
    *slot.result = co_await std::move(task);
  } catch (...) {
    *slot.error = std::current_exception();
  }
}

template <typename T>
Running<T> start(QCoro::Task<T> task) {
  Running<T> slot;
  runtime::fireAndForget(keep(std::move(task), slot));
  return slot;
}

inline QCoro::Task<bool> completeTask(QCoro::Task<> task) {
  co_await std::move(task);
  co_return true;
}

}  // namespace servicetest
