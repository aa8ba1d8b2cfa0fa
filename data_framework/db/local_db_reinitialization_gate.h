#pragma once

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace zym {

// Runs a reinitialisation of the device store once for all callers that ask for one while
// it is under way: they all get the outcome of the run in flight.
class LocalDbReinitializationGate final {
 public:
  using Action = std::function<QCoro::Task<bool>()>;

  // Starts the action, or joins the run in flight; completes with its outcome (a failure of
  // the action is rethrown to every caller).
  [[nodiscard]] QCoro::Task<bool> run(Action action);
  [[nodiscard]] bool isRunning() const { return flight_ != nullptr; }

 private:
  struct Flight {
    bool done = false;
    bool result = false;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
  };
  // Resumes when the flight is done. It neither owns the flight nor throws: GCC 12 destroys
  // an awaiter twice when its await_resume throws.
  struct Joiner {
    Flight* flight;
    [[nodiscard]] bool await_ready() const noexcept { return flight->done; }
    void await_suspend(std::coroutine_handle<> waiter) { flight->waiters.push_back(waiter); }
    void await_resume() const noexcept {}
  };

  [[nodiscard]] static QCoro::Task<bool> join(std::shared_ptr<Flight> flight);
  QCoro::Task<bool> lead(std::shared_ptr<Flight> flight, Action action);

  std::shared_ptr<Flight> flight_;
};

}  // namespace zym
