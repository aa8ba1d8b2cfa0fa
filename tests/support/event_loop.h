#pragma once

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace testsupport {

// Runs the event loop until the condition holds or the time is up; returns the condition.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Runs the event loop for a while (lets queued calls and timers fire).
void spinFor(std::chrono::milliseconds duration);

// Runs a coroutine to its end on the event loop and returns its value; fails the test on
// time-out.
namespace detail {
// A plain coroutine function, not a lambda: a lambda's captures die with the temporary
// closure while its coroutine is still suspended.
template <typename T>
[[nodiscard]] QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> result,
                                    std::shared_ptr<std::exception_ptr> error) {
  try {
    *result = co_await std::move(task);
  } catch (...) {
    *error = std::current_exception();
  }
}
}  // namespace detail

template <typename T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  auto resultSlot = std::make_shared<std::optional<T>>();
  auto errorSlot = std::make_shared<std::exception_ptr>();
  auto running = detail::capture(std::move(task), resultSlot, errorSlot);
  auto& result = *resultSlot;
  auto& error = *errorSlot;
  const bool finished = waitUntil([&] { return result.has_value() || error; }, timeout);
  if (error) {
    std::rethrow_exception(error);
  }
  if (!finished) {
    throw std::runtime_error("coroutine did not finish in time");
  }
  return std::move(*result);
}

void runTask(QCoro::Task<> task, std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace testsupport
