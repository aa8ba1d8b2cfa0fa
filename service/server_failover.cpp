#include "service/server_failover.h"

#include <QElapsedTimer>
#include <QUrl>
#include <cmath>

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/transport/zym_server_params.h"
#include "platform/http/http_cancel_handle.h"
#include "platform/http/http_client.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/fire_and_forget.h"
#include "service/connect_failure_kind.h"
#include "service/selection_telemetry.h"
#include "service/server_hosts.h"
#include "service/service_clock.h"

namespace service {
namespace {

ServerProbe& installedProbe() {
  static ServerProbe probe;
  return probe;
}

QCoro::Task<> cancelAfter(std::chrono::milliseconds limit,
                          std::shared_ptr<http::HttpCancelHandle> handle) {
  co_await ServiceClock::sleep(limit);
  handle->cancel(QStringLiteral("probe time limit"));
}

QCoro::Task<ProbeTime> realProbe(QString base) {
  QElapsedTimer stopwatch;
  stopwatch.start();
  const QUrl url(ServerHosts::_normalize(base) + QStringLiteral("/Api/GetServerTime"));
  if (!url.isValid() || url.host().isEmpty()) {
    co_return std::nullopt;
  }
  auto handle = http::HttpCancelHandle::create();
  runtime::fireAndForget(cancelAfter(ServerFailover::kProbeTimeout, handle));
  http::HttpClient client;
  http::HttpRequest request;
  request.method = "GET";
  request.url = url;
  request.contentType.clear();
  request.connectTimeout = ServerFailover::kProbeTimeout;
  request.receiveTimeout = ServerFailover::kProbeTimeout;
  request.cancelHandle = handle;
  int status = 0;
  try {
    const http::HttpResponse response = co_await client.send(std::move(request));
    status = response.statusCode;
  } catch (const http::HttpFailure& failure) {
    if (failure.kind() == http::HttpFailureKind::badResponse && failure.response()) {
      status = failure.response()->statusCode;
    }
  } catch (...) {
  }
  handle->cancel(QStringLiteral("probe ended"));
  if (status >= 200 && status <= 399) {
    co_return std::chrono::microseconds(stopwatch.nsecsElapsed() / 1000);
  }
  co_return std::nullopt;
}

std::shared_ptr<zym::ZymServerParams> serverList() {
  auto servers = zym::ZymServerOptions::availableServers();
  if (!servers) {
    servers = std::make_shared<zym::ZymServerParams>();
    zym::ZymServerOptions::setAvailableServers(servers);
  }
  return servers;
}

std::optional<QString> savedAddress() {
  try {
    return preferences::PreferenceStore::instance()->getString(ServerFailover::kSavedAddressKey);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

qint64 wholeMs(const ProbeTime& time) { return time ? time->count() / 1000 : -1; }

QCoro::Task<> finishRace(reactive::Completer<ProbeResults> allDone,
                         std::optional<QString> preferred, std::optional<QString> winner,
                         QString startAddress) {
  try {
    const ProbeResults results = co_await allDone;
    for (const auto& [address, time] : results) {
      ServerHosts::noteRtt(address, time);
    }
    co_await ServerHosts::persistRace(winner.value_or(startAddress));
    ServerFailover::reportRace(preferred, results, winner);
  } catch (const std::exception& error) {
    runtime::debugPrint(QStringLiteral("[failover] проба не удалась: ") +
                        QString::fromUtf8(error.what()));
  }
}

}  // namespace

QCoro::Task<ProbeTime> ServerFailover::probeTimed(QString base) {
  try {
    if (installedProbe()) {
      co_return co_await installedProbe()(std::move(base));
    }
    co_return co_await realProbe(std::move(base));
  } catch (...) {
    co_return std::nullopt;
  }
}

QCoro::Task<bool> ServerFailover::probe(QString base) {
  co_return (co_await probeTimed(std::move(base))).has_value();
}

void ServerFailover::installProbe(ServerProbe probe) { installedProbe() = std::move(probe); }

QCoro::Task<ProbeTime> ServerFailover::probeAddress(QString base) {
  try {
    co_return co_await realProbe(std::move(base));
  } catch (...) {
    co_return std::nullopt;
  }
}

QString ServerFailover::currentAddress() { return serverList()->currentServer(); }

QString ServerFailover::currentHost() { return ServerHosts::hostOf(currentAddress()); }

bool ServerFailover::_currentIsMain() {
  const auto servers = serverList();
  return servers->groupNameByAddress(servers->currentServer()) == QStringLiteral("main");
}

QCoro::Task<> ServerFailover::selectAvailable() {
  try {
    co_await ServerHosts::loadPersisted();
    const auto servers = serverList();
    const auto saved = savedAddress();
    const QString startAddress =
        saved && !saved->isEmpty() && servers->contains(*saved) ? *saved : servers->currentServer();
    // An address outside the entry points (a test server) is never replaced.
    if (servers->groupNameByAddress(startAddress) != QStringLiteral("main") ||
        !ServerHosts::isMainEntry(startAddress)) {
      co_return;
    }
    const QStringList candidates = ServerHosts::usable();
    if (candidates.isEmpty()) {
      co_return;
    }
    std::optional<QString> preferred;
    const auto lastWinner = ServerHosts::lastRaceWinner();
    if (lastWinner && ServerHosts::isUsable(*lastWinner)) {
      preferred = lastWinner;
    } else if (ServerHosts::isUsable(startAddress)) {
      preferred = startAddress;
    }
    QSet<QString> reserve;
    for (const QString& candidate : candidates) {
      if (ServerHosts::isReserve(candidate)) reserve.insert(candidate);
    }
    RaceResult race = co_await ServerRace::run(candidates, preferred, reserve);
    runtime::fireAndForget(finishRace(race.allDone, preferred, race.host, startAddress));
    if (race.host) {
      ServerHosts::noteRtt(*race.host, race.rtt);
      const QString winner = *race.host;
      if (saved && *saved == winner && servers->currentServer() == winner) {
        co_return;
      }
      co_await adopt(winner);
      if (winner != startAddress) {
        runtime::debugPrint(QStringLiteral("[failover] ") + startAddress + QStringLiteral(" → ") +
                            winner);
      }
      co_return;
    }
    QVariantMap data;
    SelectionTelemetry::current().breadcrumb(
        QStringLiteral("failover: ни один боевой адрес не ответил, остаёмся на ") + startAddress,
        QStringLiteral("failover"), SelectionTelemetry::Level::warning, data);
    runtime::debugPrint(QStringLiteral("[failover] ни один адрес не ответил, остаёмся на ") +
                        startAddress);
    co_await adopt(ServerHosts::isUsable(startAddress) ? startAddress : candidates.first());
  } catch (const std::exception& error) {
    runtime::debugPrint(QStringLiteral("[failover] проба не удалась: ") +
                        QString::fromUtf8(error.what()));
  } catch (...) {
    runtime::debugPrint(QStringLiteral("[failover] проба не удалась: unknown error"));
  }
}

QCoro::Task<> ServerFailover::adopt(QString address,
                                    std::shared_ptr<zym::ZymDataProvider> provider) {
  serverList()->setCurrentServer(address);
  try {
    preferences::PreferenceStore::instance()->setString(kSavedAddressKey, address);
  } catch (const std::exception& error) {
    runtime::debugPrint(QStringLiteral("[failover] could not store the address: ") +
                        QString::fromUtf8(error.what()));
  }
  if (provider) {
    co_await provider->loadServerAddress();
  }
}

void ServerFailover::reportRace(const std::optional<QString>& preferred,
                                const ProbeResults& results, const std::optional<QString>& winner) {
  try {
    QVariantMap data;
    std::optional<qint64> winnerMs;
    for (const auto& [address, time] : results) {
      data.insert(QStringLiteral("ms.") + ServerHosts::hostOf(address), wholeMs(time));
      if (winner && address == *winner && time) winnerMs = wholeMs(time);
    }
    data.insert(QStringLiteral("winner"), winner ? ServerHosts::hostOf(*winner) : QString());
    if (preferred) data.insert(QStringLiteral("preferred"), ServerHosts::hostOf(*preferred));
    addNetworkTags(data);
    auto& telemetry = SelectionTelemetry::current();
    telemetry.breadcrumb(QStringLiteral("server race"), QStringLiteral("server.race"),
                         SelectionTelemetry::Level::info, data);
    telemetry.setTag(QStringLiteral("server.winner"),
                     winner ? ServerHosts::hostOf(*winner) : QStringLiteral("none"));
    if (winnerMs) telemetry.setTag(QStringLiteral("server.raceMs"), QString::number(*winnerMs));
  } catch (...) {
  }
}

StartupPrerequisite& ServerFailover::startupSelection() {
  static StartupPrerequisite selection([](std::exception_ptr error, const QString&) {
    try {
      SelectionTelemetry::current().breadcrumb(
          QStringLiteral("startup server selection failed"), QStringLiteral("failover"),
          SelectionTelemetry::Level::warning,
          {{QStringLiteral("error_type"), failureTypeName(error)}});
    } catch (...) {
    }
  });
  return selection;
}

QString ServerFailover::alignWebSocket(const QString& socketAddress) {
  if (socketAddress.isEmpty() || !_currentIsMain()) return socketAddress;
  const QString selected = currentHost();
  if (selected.isEmpty()) return socketAddress;
  QUrl url(socketAddress, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || url.host() == selected) return socketAddress;
  const QString old = url.host();
  url.setHost(selected);
  runtime::debugPrint(QStringLiteral("[failover] сокет: ") + old + QStringLiteral(" → ") +
                      selected);
  return url.toString();
}

QCoro::Task<> ServerFailover::recoverAfter(std::exception_ptr failure,
                                           std::function<QCoro::Task<>()> recovery,
                                           Classify classify) {
  const QString kind = classify ? classify(failure) : classifyConnectFailure(failure);
  if (kind == QStringLiteral("dns") || kind == QStringLiteral("connection") ||
      kind == QStringLiteral("networkTimeout") || kind == QStringLiteral("tls")) {
    try {
      if (recovery) co_await recovery();
    } catch (...) {
    }
  }
}

}  // namespace service
