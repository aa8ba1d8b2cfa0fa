#include "data_framework/transport/zym_retry_wait.h"

#include <QObject>
#include <QTimer>
#include <coroutine>
#include <exception>

#include "data_framework/transport/zym_cancel_token.h"
#include "data_framework/transport/zym_retry.h"
#include "platform/http/flow_context.h"
#include "platform/http/http_cancel_handle.h"
#include "platform/runtime/fire_and_forget.h"

namespace zym {
namespace {

// A sleep racing a cancel: whichever comes first ends the wait, the other finds it over.
class WaitRace final : public std::enable_shared_from_this<WaitRace> {
 public:
  void watch(const std::shared_ptr<ZymCancelToken>& token) {
    cancelLink_ = QObject::connect(token->handle().get(), &http::HttpCancelHandle::cancelled,
                                   [self = shared_from_this()] { self->end(); });
  }

  void end(std::exception_ptr failure = nullptr) {
    if (over_) {
      return;
    }
    over_ = true;
    failure_ = failure;
    QObject::disconnect(cancelLink_);
    if (!waiter_) {
      return;  // ended before the waiter suspended: it does not suspend at all
    }
    // Resumed from the event loop, not from inside whoever cancelled the token.
    QTimer::singleShot(0, [self = shared_from_this()] {
      const http::FlowContext::Installed installed(self->context_);
      self->waiter_.resume();
    });
  }

  [[nodiscard]] bool isOver() const { return over_; }
  [[nodiscard]] const std::exception_ptr& failure() const { return failure_; }
  void suspend(std::coroutine_handle<> waiter) {
    waiter_ = waiter;
    context_ = http::FlowContext::current();
  }

 private:
  std::coroutine_handle<> waiter_;
  http::FlowContext::Value context_;
  QMetaObject::Connection cancelLink_;
  std::exception_ptr failure_;
  bool over_ = false;
};

struct RaceAwaiter {
  std::shared_ptr<WaitRace> race;

  bool await_ready() const noexcept { return race->isOver(); }
  void await_suspend(std::coroutine_handle<> waiter) const { race->suspend(waiter); }
  void await_resume() const noexcept {}
};

// Runs the sleep on its own, so that a cancel need not wait for it to finish.
[[nodiscard]] QCoro::Task<> sleepThenEnd(std::shared_ptr<WaitRace> race,
                                         std::chrono::milliseconds delay) {
  std::exception_ptr failure;
  try {
    auto sleep = ZymRetryClock::sleep(delay);
    co_await std::move(sleep);
  } catch (...) {
    failure = std::current_exception();
  }
  race->end(failure);
}

}  // namespace

[[nodiscard]] QCoro::Task<> zymSleepUnlessCancelled(std::chrono::milliseconds delay,
                                                    std::shared_ptr<ZymCancelToken> token) {
  if (!token) {
    auto sleep = ZymRetryClock::sleep(delay);
    co_await std::move(sleep);
    co_return;
  }
  token->throwIfCancelled();
  const auto race = std::make_shared<WaitRace>();
  race->watch(token);
  runtime::fireAndForget(sleepThenEnd(race, delay));
  RaceAwaiter awaiter{race};  // named: see "Awaiters" in data_framework/README.md
  co_await awaiter;
  token->throwIfCancelled();
  if (race->failure()) {
    std::rethrow_exception(race->failure());
  }
}

}  // namespace zym
