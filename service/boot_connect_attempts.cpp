#include "service/boot_connect_attempts.h"

#include <memory>
#include <stdexcept>
#include <variant>

#include "data_framework/transport/zym_api_exception.h"
#include "platform/reactive/completer.h"
#include "platform/runtime/fire_and_forget.h"
#include "service/connect_failure_kind.h"
#include "service/server_hosts.h"
#include "service/service_clock.h"

namespace service {
namespace {

using Outcome = std::variant<nlohmann::ordered_json, std::exception_ptr>;

QCoro::Task<> runAttempt(BootConnectAttempts::Attempt attempt, QString base,
                         std::chrono::milliseconds limit, reactive::Completer<Outcome> done) {
  try {
    done.complete(Outcome(co_await attempt(base, limit)));
  } catch (...) {
    done.complete(Outcome(std::current_exception()));
  }
}

QCoro::Task<> expireAfter(std::chrono::milliseconds limit, reactive::Completer<Outcome> done) {
  co_await ServiceClock::sleep(limit);
  done.complete(Outcome(std::make_exception_ptr(ConnectAttemptTimeout(
      QStringLiteral("The attempt took longer than %1 ms").arg(limit.count())))));
}

}  // namespace

bool BootConnectAttempts::isRetryable(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ConnectAttemptTimeout&) {
    return true;
  } catch (const zym::ZymApiException& error) {
    const auto& api = error.error();
    if (api.code && *api.code >= 500) return true;
    if (!api.code || *api.code < 400) {
      return api.errorType != zym::ZymHttpFailureKind::badResponse &&
             api.errorType != zym::ZymHttpFailureKind::cancelled;
    }
    return false;
  } catch (...) {
    return false;
  }
}

QCoro::Task<AttemptResult> BootConnectAttempts::run(Run run) {
  if (run.bases.isEmpty()) {
    throw std::invalid_argument("no base address to connect to");
  }
  const int maxAttempts = std::max(run.maxAttempts, 1);
  for (int n = 1;; ++n) {
    const QString base = run.bases.at((n - 1) % run.bases.size());
    if (run.beforeAttempt) run.beforeAttempt(base, n);
    reactive::Completer<Outcome> done;
    runtime::fireAndForget(runAttempt(run.attempt, base, run.limit, done));
    runtime::fireAndForget(expireAfter(run.limit + outerGrace, done));
    Outcome outcome = co_await done;
    if (auto* value = std::get_if<nlohmann::ordered_json>(&outcome)) {
      co_return AttemptResult{std::move(*value), base, n};
    }
    const std::exception_ptr failure = std::get<std::exception_ptr>(outcome);
    bool retry = false;
    if (n < maxAttempts) {
      retry = run.retryTest ? co_await run.retryTest(failure) : isRetryable(failure);
    }
    if (!retry) {
      std::rethrow_exception(failure);
    }
    if (run.onFailure) co_await run.onFailure(failure, base, n);
    const auto pause = pauses[std::min(n - 1, 3)];
    if (run.sleep) {
      co_await run.sleep(pause);
    } else {
      co_await ServiceClock::sleep(pause);
    }
  }
}

std::optional<QString> BootConnectAttempts::pathAfterBase(const QString& requestAddress,
                                                          const QString& base) {
  if (base.isEmpty() || !requestAddress.startsWith(base) || !ServerHosts::isMainEntry(base)) {
    return std::nullopt;
  }
  return requestAddress.mid(base.size());
}

}  // namespace service
