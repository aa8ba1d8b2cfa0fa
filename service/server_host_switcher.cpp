#include "service/server_host_switcher.h"

#include <QStringList>
#include <algorithm>

#include "data_framework/transport/zym_request_outcome.h"
#include "platform/runtime/fire_and_forget.h"
#include "service/selection_telemetry.h"
#include "service/server_failover.h"
#include "service/server_hosts.h"
#include "service/service_clock.h"

namespace service {
namespace {

QCoro::Task<> probeInto(ServerProbe probe, QString address, std::shared_ptr<ProbeResults> results,
                        std::size_t index, std::shared_ptr<int> running,
                        reactive::Completer<bool> done) {
  ProbeTime time;
  try {
    time = co_await probe(address);
  } catch (...) {
    time = std::nullopt;
  }
  (*results)[index].second = time;
  if (--*running == 0) done.complete(true);
}

}  // namespace

QString serverHostSwitchOutcomeName(ServerHostSwitchOutcome outcome) {
  switch (outcome) {
    case ServerHostSwitchOutcome::switched:
      return QStringLiteral("switched");
    case ServerHostSwitchOutcome::applyFailed:
      return QStringLiteral("applyFailed");
    case ServerHostSwitchOutcome::noneAlive:
      return QStringLiteral("noneAlive");
    case ServerHostSwitchOutcome::heldByDwell:
      return QStringLiteral("heldByDwell");
    case ServerHostSwitchOutcome::stayedCurrentAlive:
      return QStringLiteral("stayedCurrentAlive");
  }
  return {};
}

void reportServerHostSwitch(const ServerHostSwitchEvent& event) {
  try {
    const QString name = serverHostSwitchOutcomeName(event.outcome);
    QVariantMap data;
    data.insert(QStringLiteral("outcome"), name);
    data.insert(QStringLiteral("from"), ServerHosts::hostOf(event.from));
    if (event.to) data.insert(QStringLiteral("to"), ServerHosts::hostOf(*event.to));
    data.insert(QStringLiteral("failures"), event.failures);
    for (const auto& [address, time] : event.probes) {
      data.insert(QStringLiteral("ms.") + ServerHosts::hostOf(address),
                  time ? time->count() / 1000 : qint64(-1));
    }
    if (event.error) data.insert(QStringLiteral("errorType"), failureTypeName(event.error));
    addNetworkTags(data);
    auto& telemetry = SelectionTelemetry::current();
    telemetry.breadcrumb(QStringLiteral("server host ") + name, QStringLiteral("server.host"),
                         SelectionTelemetry::Level::info, data);
    if (event.outcome != ServerHostSwitchOutcome::switched &&
        event.outcome != ServerHostSwitchOutcome::applyFailed) {
      return;
    }
    SelectionTelemetry::Message message;
    const bool switched = event.outcome == ServerHostSwitchOutcome::switched;
    message.text = switched ? QStringLiteral("server host switched")
                            : QStringLiteral("server host switch failed");
    message.level = switched ? SelectionTelemetry::Level::info : SelectionTelemetry::Level::warning;
    QString fingerprint = message.text;
    fingerprint.replace(QLatin1Char(' '), QLatin1Char('-'));
    message.fingerprint = {fingerprint, ServerHosts::hostOf(event.from),
                           event.to ? ServerHosts::hostOf(*event.to) : QString()};
    message.tags[QStringLiteral("server.from")] = ServerHosts::hostOf(event.from);
    if (event.to) message.tags[QStringLiteral("server.to")] = ServerHosts::hostOf(*event.to);
    message.tags[QStringLiteral("server.reason")] = QStringLiteral("failure");
    for (const auto& [key, value] : NetworkTags::current()) message.tags[key] = value;
    message.contextName = QStringLiteral("server_host_switch");
    message.context = data;
    telemetry.message(message);
  } catch (...) {
  }
}

std::shared_ptr<ServerHostSwitcher> ServerHostSwitcher::create(Actions actions) {
  if (!actions.probe) {
    actions.probe = [](QString base) { return ServerFailover::probeTimed(std::move(base)); };
  }
  if (!actions.currentAddress) actions.currentAddress = &ServerFailover::currentAddress;
  if (!actions.isSuspended) actions.isSuspended = [] { return false; };
  return std::shared_ptr<ServerHostSwitcher>(new ServerHostSwitcher(std::move(actions)));
}

bool ServerHostSwitcher::suspended() const {
  try {
    return actions_.isSuspended();
  } catch (...) {
    return true;
  }
}

void ServerHostSwitcher::noteOutcome(const zym::ZymRequestOutcome& outcome) {
  note(outcome.statusCode, outcome.url);
}

void ServerHostSwitcher::note(std::optional<int> status, const QString& requestAddress) {
  if (suspended()) return;
  const QString current = actions_.currentAddress();
  if (!ServerHosts::isMainEntry(current)) return;
  if (requestAddress != current && !requestAddress.startsWith(current + QLatin1Char('/'))) return;
  if (status) {
    failures_.clear();
    return;
  }
  const auto now = ServiceClock::now();
  failures_.push_back(now);
  std::erase_if(failures_, [now](auto at) { return now - at > failureWindow; });
  if (static_cast<int>(failures_.size()) >= failureThreshold && !pending_ &&
      (!lastCheckAt_ || now - *lastCheckAt_ >= minCheckInterval)) {
    pending_ = true;
    runtime::fireAndForget(runCheck(shared_from_this(), current));
  }
}

QCoro::Task<> ServerHostSwitcher::runCheck(std::shared_ptr<ServerHostSwitcher> self,
                                           QString current) {
  try {
    co_await self->_checkFailure(current);
  } catch (...) {
  }
  self->pending_ = false;
}

QCoro::Task<> ServerHostSwitcher::_checkFailure(QString current) {
  lastCheckAt_ = ServiceClock::now();
  const int failures = static_cast<int>(failures_.size());
  const ProbeResults probes = co_await _probeAll(ServerHosts::rotation(current));
  if (actions_.currentAddress() != current || suspended()) co_return;
  ServerHostSwitchEvent event{
      ServerHostSwitchOutcome::noneAlive, current, std::nullopt, failures, nullptr, probes};
  const auto currentAnswered = std::find_if(probes.begin(), probes.end(), [&](const auto& probe) {
    return probe.first == current && probe.second;
  });
  if (currentAnswered != probes.end()) {
    failures_.clear();
    event.outcome = ServerHostSwitchOutcome::stayedCurrentAlive;
    actions_.report(event);
    co_return;
  }
  const auto fastest = _fastest(probes, current);
  if (!fastest) {
    actions_.report(event);
    co_return;
  }
  if (_dwelling()) {
    event.outcome = ServerHostSwitchOutcome::heldByDwell;
    event.to = fastest;
    actions_.report(event);
    co_return;
  }
  co_await _switch(current, *fastest, failures, probes, true);
}

QCoro::Task<ProbeResults> ServerHostSwitcher::_probeAll(QStringList addresses) {
  auto results = std::make_shared<ProbeResults>();
  for (const QString& address : addresses) results->emplace_back(address, std::nullopt);
  if (!addresses.isEmpty()) {
    auto running = std::make_shared<int>(static_cast<int>(addresses.size()));
    reactive::Completer<bool> done;
    for (std::size_t i = 0; i < results->size(); ++i) {
      runtime::fireAndForget(
          probeInto(actions_.probe, (*results)[i].first, results, i, running, done));
    }
    co_await done;
  }
  for (const auto& [address, time] : *results) ServerHosts::noteRtt(address, time);
  co_return *results;
}

std::optional<QString> ServerHostSwitcher::_fastest(const ProbeResults& probes,
                                                    const QString& current) const {
  for (const bool reservePass : {false, true}) {
    std::optional<QString> best;
    std::optional<std::chrono::microseconds> bestTime;
    for (const auto& [address, time] : probes) {
      if (address == current || !time) continue;
      const auto entry = ServerHosts::entryOf(address);
      const bool reserve = entry && entry->reserve;
      if (reserve != reservePass) continue;
      if (!bestTime || *time < *bestTime) {
        best = address;
        bestTime = time;
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

bool ServerHostSwitcher::_dwelling() const {
  return lastSwitchAt_ && ServiceClock::now() - *lastSwitchAt_ < dwell;
}

QCoro::Task<> ServerHostSwitcher::_switch(QString from, QString to, int failures,
                                          ProbeResults probes, bool report) {
  lastSwitchAt_ = ServiceClock::now();
  failures_.clear();
  ServerHostSwitchEvent event{
      ServerHostSwitchOutcome::switched, from, to, failures, nullptr, std::move(probes)};
  try {
    co_await actions_.apply(to);
  } catch (...) {
    event.outcome = ServerHostSwitchOutcome::applyFailed;
    event.error = std::current_exception();
  }
  if (report) actions_.report(event);
}

QCoro::Task<> ServerHostSwitcher::leaveUnusable() {
  if (pending_ || suspended()) co_return;
  const QString current = actions_.currentAddress();
  if (!ServerHosts::isMainEntry(current) || ServerHosts::isUsable(current)) co_return;
  pending_ = true;
  auto self = shared_from_this();
  std::exception_ptr failure;
  try {
    const ProbeResults probes = co_await _probeAll(ServerHosts::rotation(current));
    if (actions_.currentAddress() == current && !suspended()) {
      if (const auto fastest = _fastest(probes, current)) {
        co_await _switch(current, *fastest, 0, probes, true);
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  pending_ = false;
  if (failure) std::rethrow_exception(failure);
}

void ServerHostSwitcher::noteSwitched() {
  lastSwitchAt_ = ServiceClock::now();
  failures_.clear();
}

}  // namespace service
