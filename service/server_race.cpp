#include "service/server_race.h"

#include <memory>

#include "platform/runtime/fire_and_forget.h"
#include "service/server_failover.h"
#include "service/service_clock.h"

namespace service {
namespace {

struct Race {
  reactive::Completer<std::optional<std::pair<QString, ProbeTime>>> winner;
  reactive::Completer<bool> preferredFailed;
  reactive::Completer<ProbeResults> allDone;
  ProbeResults results;
  int running = 0;
};

QCoro::Task<> openAfter(std::chrono::milliseconds delay, reactive::Completer<bool> gate) {
  co_await ServiceClock::sleep(delay);
  gate.complete(true);
}

QCoro::Task<> openWhen(reactive::Completer<bool> signal, reactive::Completer<bool> gate) {
  co_await signal;
  gate.complete(true);
}

QCoro::Task<> runOne(std::shared_ptr<Race> race, QString candidate, bool delayed, bool isPreferred,
                     ServerProbe probe) {
  if (delayed) {
    reactive::Completer<bool> gate;
    runtime::fireAndForget(openAfter(ServerRace::kHeadStart, gate));
    runtime::fireAndForget(openWhen(race->preferredFailed, gate));
    co_await gate;
  }
  ProbeTime time;
  try {
    time = co_await probe(candidate);
  } catch (...) {
    time = std::nullopt;
  }
  race->results.emplace_back(candidate, time);
  if (time) {
    race->winner.complete(std::make_optional(std::make_pair(candidate, time)));
  } else if (isPreferred) {
    race->preferredFailed.complete(true);
  }
  if (--race->running == 0) {
    race->winner.complete(std::nullopt);
    race->allDone.complete(race->results);
  }
}

QCoro::Task<RaceResult> simpleRace(QStringList candidates, std::optional<QString> preferred,
                                   ServerProbe probe) {
  RaceResult result;
  if (candidates.isEmpty()) {
    result.allDone.complete({});
    co_return result;
  }
  auto race = std::make_shared<Race>();
  race->running = static_cast<int>(candidates.size());
  const bool preferredListed = preferred && candidates.contains(*preferred);
  for (const QString& candidate : candidates) {
    const bool isPreferred = preferredListed && candidate == *preferred;
    const bool delayed = preferredListed && !isPreferred;
    runtime::fireAndForget(runOne(race, candidate, delayed, isPreferred, probe));
  }
  const auto winner = co_await race->winner;
  if (winner) {
    result.host = winner->first;
    result.rtt = winner->second;
  }
  result.results = race->results;
  result.allDone = race->allDone;
  co_return result;
}

QCoro::Task<> joinAll(reactive::Completer<ProbeResults> regular,
                      reactive::Completer<ProbeResults> reserve,
                      reactive::Completer<ProbeResults> both) {
  ProbeResults all = co_await regular;
  const ProbeResults more = co_await reserve;
  all.insert(all.end(), more.begin(), more.end());
  both.complete(std::move(all));
}

}  // namespace

QCoro::Task<RaceResult> ServerRace::run(QStringList candidates, std::optional<QString> preferred,
                                        QSet<QString> reserveHosts, ServerProbe probe) {
  if (!probe) {
    probe = [](QString base) { return ServerFailover::probeTimed(std::move(base)); };
  }
  if (reserveHosts.isEmpty()) {
    co_return co_await simpleRace(std::move(candidates), std::move(preferred), probe);
  }
  QStringList regular;
  QStringList reserve;
  for (const QString& candidate : candidates) {
    (reserveHosts.contains(candidate) ? reserve : regular) << candidate;
  }
  RaceResult first = co_await simpleRace(regular, preferred, probe);
  if (first.host) {
    co_return first;
  }
  const ProbeResults regularResults = co_await first.allDone;
  RaceResult second = co_await simpleRace(reserve, preferred, probe);
  RaceResult result;
  result.host = second.host;
  result.rtt = second.rtt;
  result.results = regularResults;
  result.results.insert(result.results.end(), second.results.begin(), second.results.end());
  reactive::Completer<ProbeResults> regularDone;
  regularDone.complete(regularResults);
  runtime::fireAndForget(joinAll(regularDone, second.allDone, result.allDone));
  co_return result;
}

}  // namespace service
