#include "data_framework/transport/zym_retry.h"

#include <QObject>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <coroutine>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <typeinfo>
#include <variant>

#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "data_framework/transport/zym_retry_wait.h"
#include "platform/http/flow_context.h"
#include "platform/runtime/context_slots.h"

namespace zym {
namespace {

// The clock installed in the current data context; empty: the real one.
struct InstalledRetryClock {
  ZymRetryClock::Sleep sleep;
  ZymRetryClock::Uniform uniform;
};

ZymRetryClock::Sleep& installedSleep() {
  return runtime::ContextSlots::current().get<InstalledRetryClock>().sleep;
}

ZymRetryClock::Uniform& installedUniform() {
  return runtime::ContextSlots::current().get<InstalledRetryClock>().uniform;
}

// A timer wait that resumes the flow with its cancel scope current again.
struct SleepAwaiter {
  std::chrono::milliseconds delay;

  bool await_ready() const noexcept { return delay.count() <= 0; }
  void await_suspend(std::coroutine_handle<> handle) const {
    QTimer::singleShot(delay, [handle, context = http::FlowContext::current()] {
      const http::FlowContext::Installed installed(context);
      handle.resume();
    });
  }
  void await_resume() const noexcept {}
};

[[nodiscard]] QCoro::Task<> timerSleep(std::chrono::milliseconds delay) {
  SleepAwaiter awaiter{delay};
  co_await awaiter;
}

}  // namespace

QCoro::Task<> ZymRetryClock::sleep(std::chrono::milliseconds delay) {
  if (installedSleep()) {
    return installedSleep()(delay);
  }
  return timerSleep(delay);
}

double ZymRetryClock::uniform() {
  if (installedUniform()) {
    return installedUniform()();
  }
  return QRandomGenerator::global()->generateDouble();
}

void ZymRetryClock::install(Sleep sleep, Uniform uniform) {
  installedSleep() = std::move(sleep);
  installedUniform() = std::move(uniform);
}

std::chrono::milliseconds zymRetryDelay(const ZymRetryOptions& options, int attempt, double u01) {
  const double exponent = std::min(std::max(attempt, 0), 31);
  const double u = 2.0 * u01 - 1.0;
  const double base = static_cast<double>(options.delayFactor.count()) * std::pow(2.0, exponent);
  const double randomized = base * (1.0 + options.randomizationFactor * u);
  const double limited = std::min(randomized, static_cast<double>(options.maxDelay.count()));
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::max(limited, 0.0)));
}

std::chrono::milliseconds zymRepeatDelay(const ZymRetryOptions& options, int attempt,
                                         const std::exception_ptr& failure, double u01) {
  const auto wanted = std::max(zymRetryDelay(options, attempt, u01), zymRetryAfter(failure));
  return std::min(wanted, std::max(options.maxDelay, std::chrono::milliseconds(0)));
}

bool zymIsProgrammingError(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const runtime::StateError&) {
    return true;
  } catch (const nlohmann::json::type_error&) {
    return true;
  } catch (const std::logic_error&) {  // ArgumentError, invalid_argument, out_of_range
    return true;
  } catch (const std::bad_cast&) {
    return true;
  } catch (const std::bad_variant_access&) {
    return true;
  } catch (...) {
    return false;
  }
}

bool zymIsFinalRefusal(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ZymApiException& e) {
    const std::optional<int>& code = e.error().code;
    if (!code) {
      return false;
    }
    switch (*code) {
      case 400:
      case 401:
      case 403:
      case 404:
        return true;
      case 409:
        return !e.error().retryAfterMs.has_value();
      default:
        return false;
    }
  } catch (...) {
    return false;
  }
}

std::chrono::milliseconds zymRetryAfter(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ZymApiException& e) {
    if (e.error().code == 409 && e.error().retryAfterMs && *e.error().retryAfterMs > 0) {
      return std::chrono::milliseconds(*e.error().retryAfterMs);
    }
  } catch (...) {
  }
  return std::chrono::milliseconds(0);
}

namespace detail {

[[nodiscard]] QCoro::Task<bool> zymShouldRepeat(std::exception_ptr failure, int attempt,
                                                const ZymRetryOptions& options,
                                                const ZymRetryIf& retryIf) {
  if (attempt >= std::max(options.maxAttempts, 1) || zymIsProgrammingError(failure)) {
    co_return false;
  }
  if (!retryIf) {
    co_return true;
  }
  auto asked = retryIf(failure);
  const bool repeat = co_await std::move(asked);
  co_return repeat;
}

[[nodiscard]] QCoro::Task<> zymWaitBeforeRepeat(std::exception_ptr failure, int attempt,
                                                ZymRetryOptions options, ZymOnRetry onRetry) {
  const std::shared_ptr<ZymCancelToken> token =
      options.cancelToken ? options.cancelToken : ZymCancelToken::current();
  if (onRetry) {
    auto told = onRetry(failure);
    co_await std::move(told);
  }
  const auto delay = zymRepeatDelay(options, attempt, failure, ZymRetryClock::uniform());
  auto wait = zymSleepUnlessCancelled(delay, token);
  co_await std::move(wait);
}

}  // namespace detail

}  // namespace zym
