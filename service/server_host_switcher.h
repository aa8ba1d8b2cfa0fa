#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "service/server_race.h"

namespace zym {
struct ZymRequestOutcome;
}

namespace service {

enum class ServerHostSwitchOutcome {
  switched,
  applyFailed,
  noneAlive,
  heldByDwell,
  stayedCurrentAlive
};

[[nodiscard]] QString serverHostSwitchOutcomeName(ServerHostSwitchOutcome outcome);

struct ServerHostSwitchEvent final {
  ServerHostSwitchOutcome outcome;
  QString from;
  std::optional<QString> to;
  int failures = 0;
  std::exception_ptr error;
  ProbeResults probes;
};

// Reports one decision of the switcher to the crash-report service; never throws.
void reportServerHostSwitch(const ServerHostSwitchEvent& event);

// Watches the outcome of every server request while the application runs: three requests to
// the selected entry point without any answer within 45 s start a probe of every candidate,
// and the application moves to the fastest one that answers, unless the current one still
// answers or the last switch was less than 120 s ago. Also leaves an entry point that a new
// setting made unusable. UI thread only; times come from ServiceClock.
class ServerHostSwitcher final : public std::enable_shared_from_this<ServerHostSwitcher> {
 public:
  struct Actions final {
    std::function<QString()> currentAddress;
    ServerProbe probe;
    std::function<QCoro::Task<>(QString address)> apply;
    std::function<bool()> isSuspended;
    std::function<void(const ServerHostSwitchEvent&)> report = &reportServerHostSwitch;
  };

  static constexpr int failureThreshold = 3;
  static constexpr std::chrono::milliseconds failureWindow{45000};
  static constexpr std::chrono::milliseconds dwell{120000};
  static constexpr std::chrono::milliseconds minCheckInterval{30000};

  [[nodiscard]] static std::shared_ptr<ServerHostSwitcher> create(Actions actions);

  void noteOutcome(const zym::ZymRequestOutcome& outcome);
  void note(std::optional<int> status, const QString& requestAddress);
  [[nodiscard]] QCoro::Task<> leaveUnusable();
  void noteSwitched();

  [[nodiscard]] bool checkPending() const { return pending_; }
  [[nodiscard]] std::size_t failureCount() const { return failures_.size(); }

 private:
  explicit ServerHostSwitcher(Actions actions) : actions_(std::move(actions)) {}

  static QCoro::Task<> runCheck(std::shared_ptr<ServerHostSwitcher> self, QString current);
  QCoro::Task<> _checkFailure(QString current);
  QCoro::Task<ProbeResults> _probeAll(QStringList addresses);
  [[nodiscard]] std::optional<QString> _fastest(const ProbeResults& probes,
                                                const QString& current) const;
  [[nodiscard]] bool _dwelling() const;
  QCoro::Task<> _switch(QString from, QString to, int failures, ProbeResults probes, bool report);
  [[nodiscard]] bool suspended() const;

  Actions actions_;
  std::vector<std::chrono::milliseconds> failures_;
  std::optional<std::chrono::milliseconds> lastSwitchAt_;
  std::optional<std::chrono::milliseconds> lastCheckAt_;
  bool pending_ = false;
};

}  // namespace service
