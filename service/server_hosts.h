#pragma once

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include "service/server_entry_point.h"

namespace service {

// The process-wide registry of the back-end's entry points: the built-in list, the list the
// server pushes as a setting, the reserve-host filter, smoothed round-trip times and the
// winner of the last start-up race. UI thread only; nothing is cleared while the process
// runs (except by resetForTests).
class ServerHosts final {
 public:
  static constexpr std::chrono::milliseconds kFailurePenalty{4000};

  inline static const QString kEntryPointsKey = QStringLiteral("server_entry_points_v1");
  inline static const QString kReserveHostsKey = QStringLiteral("server_reserve_hosts_v1");
  inline static const QString kRaceKey = QStringLiteral("server_race_v1");

  // Our own hosts are not compiled in: the built-in list is what ZELVARO_SERVER_ENTRY_POINTS
  // holds (a JSON list in the format of the entry-point setting), read on first use.
  [[nodiscard]] static const std::vector<ServerEntryPoint>& builtIn();
  // Replaces the built-in list (tests, a private installation) and registers it.
  static void setBuiltIn(std::vector<ServerEntryPoint> entries);

  [[nodiscard]] static QString hostOf(const QString& address);
  [[nodiscard]] static QString _normalize(const QString& address);

  [[nodiscard]] static std::vector<ServerEntryPoint> entries();
  [[nodiscard]] static std::optional<ServerEntryPoint> entryOf(const QString& address);
  [[nodiscard]] static bool isMainEntry(const QString& address);
  [[nodiscard]] static bool isReserve(const QString& address);
  [[nodiscard]] static bool isUsable(const QString& address);
  [[nodiscard]] static QStringList rotation(const QString& base);
  [[nodiscard]] static QStringList usable();

  // A missing time (a failed probe) counts as the penalty. Times in microseconds.
  static void noteRtt(const QString& address, std::optional<std::chrono::microseconds> time,
                      std::chrono::milliseconds penalty = kFailurePenalty);
  [[nodiscard]] static std::optional<double> rttOf(const QString& address);

  static bool applyEntryPointsSetting(const std::optional<QString>& setting);
  static bool applyReserveSetting(const std::optional<QString>& setting);
  [[nodiscard]] static QCoro::Task<> updateEntryPointsSetting(std::optional<QString> setting);
  [[nodiscard]] static QCoro::Task<> updateReserveSetting(std::optional<QString> setting);
  [[nodiscard]] static QCoro::Task<> loadPersisted();
  [[nodiscard]] static QCoro::Task<> persistRace(QString winner);

  [[nodiscard]] static std::optional<QString> lastRaceWinner();
  [[nodiscard]] static std::optional<QSet<QString>> reserveHosts();

  // Forgets everything (tests only).
  static void resetForTests();

  ServerHosts() = delete;
};

}  // namespace service
