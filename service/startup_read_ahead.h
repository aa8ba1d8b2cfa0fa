#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "platform/reactive/completer.h"
#include "platform/runtime/fire_and_forget.h"
#include "service/service_clock.h"

namespace service {

// Starts a screen's first load before the screen exists and hands the result over when the
// screen asks for the same key within maxAge; older or different loads are dropped and
// the data is loaded again. One per user, owned by whoever prepares.
template <typename T>
class StartupReadAhead final {
 public:
  using Load = std::function<QCoro::Task<T>()>;
  using Clock = std::function<std::chrono::milliseconds()>;

  static constexpr std::chrono::milliseconds maxAge{15000};

  explicit StartupReadAhead(Clock clock = &ServiceClock::now) : clock_(std::move(clock)) {}

  // Starts the load unless one for the same key is held.
  void prepare(const QString& key, const Load& load) {
    if (*slot_ && (*slot_)->key == key) {
      return;
    }
    auto held = std::make_shared<Held>(Held{key, clock_(), {}});
    *slot_ = held;
    std::weak_ptr<std::shared_ptr<Held>> slot = slot_;
    runtime::fireAndForget(run(load, held->result, [slot, held] {
      if (auto owner = slot.lock(); owner && *owner == held) {
        *owner = nullptr;
      }
    }));
  }

  // The prepared result when the key matches and it is fresh, else a load started now.
  // The held load is forgotten in any case.
  QCoro::Task<T> consume(const QString& key, const Load& load) {
    std::shared_ptr<Held> held = std::exchange(*slot_, nullptr);
    const bool fresh = held && clock_() - held->preparedAt < maxAge;
    if (held && fresh && held->key == key) {
      auto outcome = co_await held->result;
      if (auto* failure = std::get_if<std::exception_ptr>(&outcome)) {
        std::rethrow_exception(*failure);
      }
      co_return std::get<T>(std::move(outcome));
    }
    co_return co_await load();
  }

  void clear() { *slot_ = nullptr; }
  [[nodiscard]] bool holds() const { return *slot_ != nullptr; }

 private:
  using Outcome = std::variant<T, std::exception_ptr>;
  struct Held {
    QString key;
    std::chrono::milliseconds preparedAt;
    reactive::Completer<Outcome> result;
  };

  static QCoro::Task<> run(Load load, reactive::Completer<Outcome> result,
                           std::function<void()> onFailure) {
    try {
      result.complete(Outcome(co_await load()));
    } catch (...) {
      result.complete(Outcome(std::current_exception()));
      onFailure();
    }
  }

  Clock clock_;
  // Shared with the running loads, which forget a failed load only while the owner lives.
  std::shared_ptr<std::shared_ptr<Held>> slot_ = std::make_shared<std::shared_ptr<Held>>();
};

}  // namespace service
