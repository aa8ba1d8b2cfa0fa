#pragma once

#include <QCoroTask>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/runtime/errors.h"

namespace zym {

class ZymCancelToken;

// How often and how patiently an operation is repeated. The wait after failed attempt n
// (counted from 1) is delayFactor × 2^min(n, 31) × (1 + randomizationFactor × u), u uniform
// in [-1, 1]; a refusal that names its own retry time (a 409 with retryAfterMs) waits that
// long when it is longer. No wait is longer than maxDelay.
struct ZymRetryOptions final {
  // Attempts in all; the first always runs, so 0 and 1 both mean one attempt.
  int maxAttempts = 8;
  std::chrono::milliseconds delayFactor{200};
  double randomizationFactor = 0.25;
  std::chrono::milliseconds maxDelay{30000};
  // Cancelling it ends a wait between attempts at once; none: the flow's current token.
  std::shared_ptr<ZymCancelToken> cancelToken = nullptr;
};

// Whether a failure is worth another attempt; may complete later.
using ZymRetryIf = std::function<QCoro::Task<bool>(std::exception_ptr failure)>;
// Told of the failure before each repeat; the repeat waits for it.
using ZymOnRetry = std::function<QCoro::Task<>(std::exception_ptr failure)>;

// The time of the retry facility: how it waits and where its randomness comes from, kept by
// the current data context. Tests install a sleeper that records the waits and returns at
// once, and a fixed random source.
class ZymRetryClock final {
 public:
  using Sleep = std::function<QCoro::Task<>(std::chrono::milliseconds delay)>;
  // Uniform in [0, 1).
  using Uniform = std::function<double()>;

  // Waits on the event loop; the flow keeps its cancel scope across the wait.
  [[nodiscard]] static QCoro::Task<> sleep(std::chrono::milliseconds delay);
  [[nodiscard]] static double uniform();
  // Empty functions restore the real timer and random source.
  static void install(Sleep sleep, Uniform uniform);

  ZymRetryClock() = delete;
};

// The back-off after failed attempt `attempt` (from 1), given u01 uniform in [0, 1).
[[nodiscard]] std::chrono::milliseconds zymRetryDelay(const ZymRetryOptions& options, int attempt,
                                                      double u01);

// The wait after failed attempt `attempt`: the back-off, or the server's own retry time of
// the failure when that is longer, but never past maxDelay (a server's retry time must not
// hold a request for hours).
[[nodiscard]] std::chrono::milliseconds zymRepeatDelay(const ZymRetryOptions& options, int attempt,
                                                       const std::exception_ptr& failure,
                                                       double u01);

// A programming error rather than a run-time failure: repeating cannot help and the repeat
// test is not asked (logic errors, argument and state errors, JSON type errors, bad casts).
[[nodiscard]] bool zymIsProgrammingError(const std::exception_ptr& failure);

// An API refusal that repeating cannot turn into success: 400, 401, 403 (a refused right
// stays refused), 404, and 409 without a retry time. Cancellation is no refusal (it has its
// own rule everywhere).
[[nodiscard]] bool zymIsFinalRefusal(const std::exception_ptr& failure);

// The server's own retry time of a refusal (409 with retryAfterMs), else zero.
[[nodiscard]] std::chrono::milliseconds zymRetryAfter(const std::exception_ptr& failure);

namespace detail {
[[nodiscard]] QCoro::Task<bool> zymShouldRepeat(std::exception_ptr failure, int attempt,
                                                const ZymRetryOptions& options,
                                                const ZymRetryIf& retryIf);
// Tells onRetry, then waits zymRepeatDelay; ends with ZymOperationCancelled as soon as the
// options' token (none: the flow's current token) is cancelled.
[[nodiscard]] QCoro::Task<> zymWaitBeforeRepeat(std::exception_ptr failure, int attempt,
                                                ZymRetryOptions options, ZymOnRetry onRetry);
}  // namespace detail

// Runs the operation until it succeeds, the attempts are used up, a programming error
// occurs or retryIf refuses (no retryIf: every failure is repeated); the last failure
// passes on unchanged. A cancel during a wait between attempts ends it with
// ZymOperationCancelled. The operation is called anew for every attempt; it must be a plain
// call of a coroutine, not a capturing coroutine lambda.
template <typename T>
[[nodiscard]] QCoro::Task<T> zymRetry(std::function<QCoro::Task<T>()> operation,
                                      ZymRetryOptions options, ZymRetryIf retryIf = {},
                                      ZymOnRetry onRetry = {}) {
  for (int attempt = 1;; ++attempt) {
    std::exception_ptr failure;
    try {
      auto attemptTask = operation();
      if constexpr (std::is_void_v<T>) {
        co_await std::move(attemptTask);
        co_return;
      } else {
        T value = co_await std::move(attemptTask);
        co_return value;
      }
    } catch (...) {
      failure = std::current_exception();
    }
    // Tasks are named before they are awaited: GCC 12 destroys temporaries of an awaited
    // expression twice when the awaited task fails.
    auto shouldRepeat = detail::zymShouldRepeat(failure, attempt, options, retryIf);
    const bool repeat = co_await std::move(shouldRepeat);
    if (!repeat) {
      std::rethrow_exception(failure);
    }
    auto wait = detail::zymWaitBeforeRepeat(failure, attempt, options, onRetry);
    co_await std::move(wait);
  }
}

}  // namespace zym
