#pragma once

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/reactive/completer.h"

namespace service {

using ProbeTime = std::optional<std::chrono::microseconds>;
// One timed test of a base address: its time, or none when it did not answer well.
using ServerProbe = std::function<QCoro::Task<ProbeTime>(QString base)>;
// Probe results in the order in which the probes ended.
using ProbeResults = std::vector<std::pair<QString, ProbeTime>>;

struct RaceResult final {
  std::optional<QString> host;
  ProbeTime rtt;
  // The probes that had ended when the winner became known.
  ProbeResults results;
  // Completes when every probe of the race has ended, with all results.
  reactive::Completer<ProbeResults> allDone;
};

// Probes candidate entry points in parallel and takes the first that answers. The preferred
// address gets a head start; reserve candidates run only when no regular one answered.
class ServerRace final {
 public:
  static constexpr std::chrono::milliseconds kHeadStart{300};

  // Never fails. A none probe means ServerFailover's probe.
  [[nodiscard]] static QCoro::Task<RaceResult> run(QStringList candidates,
                                                   std::optional<QString> preferred,
                                                   QSet<QString> reserveHosts = {},
                                                   ServerProbe probe = {});

  ServerRace() = delete;
};

}  // namespace service
