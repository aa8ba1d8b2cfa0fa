#include "service/connect_attempts_provider.h"

#include "service/boot_connect_attempts.h"
#include "service/connect_failure_kind.h"
#include "service/selection_telemetry.h"
#include "service/server_failover.h"
#include "service/server_hosts.h"
#include "service/service_clock.h"

#include "data_framework/transport/zym_retry.h"

namespace service {
namespace {

bool isConnectFunction(const QString& function) {
  return function == QStringLiteral("CheckToken") || function == QStringLiteral("AnonymousLogin") ||
         function == QStringLiteral("SetLocale");
}

}  // namespace

QCoro::Task<nlohmann::ordered_json> ConnectAttemptsProvider::baseRequest(
    QString function, QString method, QString url, zym::ZymBaseRequestOptions options) {
  const QString startBase = serverUri();
  const auto path = BootConnectAttempts::pathAfterBase(url, startBase);
  if (!options.autoRepeat || !isConnectFunction(function) || !path) {
    co_return co_await zym::ZymDataProvider::baseRequest(std::move(function), std::move(method),
                                                         std::move(url), std::move(options));
  }
  BootConnectAttempts::Run run;
  const bool inConnect = activeConnects() > 0;
  if (inConnect) {
    run.limit = timings().authConnectTimeout;
    run.maxAttempts = std::min(3, std::max(options.autoRepeatCount, 1));
    run.retryTest = [](std::exception_ptr failure) -> QCoro::Task<bool> {
      co_return zym::ZymDataProvider::shouldRetryAuthConnect(failure);
    };
    auto sleep = hooks_.sleep;
    run.sleep = [sleep](std::chrono::milliseconds) -> QCoro::Task<> {
      const std::chrono::milliseconds pause{500};
      if (sleep) {
        co_await sleep(pause);
      } else {
        co_await ServiceClock::sleep(pause);
      }
    };
  } else {
    run.limit = BootConnectAttempts::attemptTimeout;
    run.maxAttempts = std::max(options.autoRepeatCount, 1);
    run.sleep = hooks_.sleep;
  }
  if (options.timeout && *options.timeout < run.limit) run.limit = *options.timeout;
  run.bases = ServerHosts::rotation(startBase);
  run.beforeAttempt = [this, function](const QString& base, int attempt) {
    if (hooks_.noteConnectAttempt) hooks_.noteConnectAttempt(attempt, function, base);
  };
  auto probeReserve = hooks_.probeReserve;
  const QString rest = *path;
  const auto headers = options.headers;
  const auto params = options.params;
  const bool mask = options.maskAllParams;
  run.attempt = [this, function, method, rest, headers, params, mask, probeReserve](
                    QString base,
                    std::chrono::milliseconds limit) -> QCoro::Task<nlohmann::ordered_json> {
    if (ServerHosts::isReserve(base)) {
      const bool alive =
          probeReserve ? co_await probeReserve(base) : co_await ServerFailover::probe(base);
      if (!alive) {
        throw ConnectAttemptTimeout(QStringLiteral("reserve entry point did not answer the probe"));
      }
    }
    zym::ZymBaseRequestOptions once;
    once.headers = headers;
    once.params = params;
    once.timeout = limit;
    once.autoRepeat = false;
    once.maskAllParams = mask;
    co_return co_await zym::ZymDataProvider::baseRequest(function, method, base + rest, once);
  };
  auto onRetry = options.onRetry;
  run.onFailure = [function, onRetry](std::exception_ptr failure, QString base,
                                      int attempt) -> QCoro::Task<> {
    QVariantMap data{{QStringLiteral("function"), function},
                     {QStringLiteral("host"), ServerHosts::hostOf(base)},
                     {QStringLiteral("attempt"), attempt},
                     {QStringLiteral("kind"), classifyConnectFailure(failure)}};
    addNetworkTags(data);
    SelectionTelemetry::current().breadcrumb(QStringLiteral("connect attempt failed"),
                                             QStringLiteral("boot.connect"),
                                             SelectionTelemetry::Level::warning, data);
    if (onRetry && !zym::zymIsProgrammingError(failure)) co_await onRetry(failure);
  };
  const AttemptResult result = co_await BootConnectAttempts::run(std::move(run));
  if (result.host != startBase && serverUri() == startBase) {
    QVariantMap data{{QStringLiteral("function"), function},
                     {QStringLiteral("from"), ServerHosts::hostOf(startBase)},
                     {QStringLiteral("to"), ServerHosts::hostOf(result.host)},
                     {QStringLiteral("attempt"), result.attempt}};
    addNetworkTags(data);
    SelectionTelemetry::current().breadcrumb(QStringLiteral("connect adopted another host"),
                                             QStringLiteral("server.host"),
                                             SelectionTelemetry::Level::info, data);
    co_await adoptServerHost(result.host);
  }
  co_return result.value;
}

QCoro::Task<> ConnectAttemptsProvider::adoptServerHost(QString address) {
  auto self = std::static_pointer_cast<zym::ZymDataProvider>(shared_from_this());
  co_await ServerFailover::adopt(address, self);
  if (hooks_.reconnectLiveUpdates) co_await hooks_.reconnectLiveUpdates();
  if (hooks_.noteSwitched) hooks_.noteSwitched();
}

}  // namespace service
