#include "data_framework/db/local_db_reinitialization_gate.h"

#include <utility>

namespace zym {

QCoro::Task<bool> LocalDbReinitializationGate::run(Action action) {
  if (flight_) {
    return join(flight_);
  }
  auto flight = std::make_shared<Flight>();
  flight_ = flight;
  return lead(std::move(flight), std::move(action));
}

QCoro::Task<bool> LocalDbReinitializationGate::join(std::shared_ptr<Flight> flight) {
  Joiner joiner{flight.get()};  // named: see "Awaiters" in data_framework/README.md
  co_await joiner;
  if (flight->error) {
    std::rethrow_exception(flight->error);
  }
  co_return flight->result;
}

QCoro::Task<bool> LocalDbReinitializationGate::lead(std::shared_ptr<Flight> flight, Action action) {
  try {
    flight->result = co_await action();
  } catch (...) {
    flight->error = std::current_exception();
  }
  // A later run may already have replaced this one; only our own record is cleared.
  if (flight_ == flight) {
    flight_.reset();
  }
  flight->done = true;
  const auto waiters = std::exchange(flight->waiters, {});
  for (const auto waiter : waiters) {
    waiter.resume();
  }
  if (flight->error) {
    std::rethrow_exception(flight->error);
  }
  co_return flight->result;
}

}  // namespace zym
