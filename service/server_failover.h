#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "service/server_race.h"
#include "service/startup_prerequisite.h"

namespace zym {
class ZymDataProvider;
}

namespace service {

// Chooses the server address the application starts with and moves it to another entry
// point when the server cannot be reached. UI thread only.
class ServerFailover final {
 public:
  static constexpr std::chrono::milliseconds kProbeTimeout{4000};
  inline static const QString kSavedAddressKey = QStringLiteral("marnetto_SERVER_URL");

  // GET <base>/Api/GetServerTime with a plain client (no sign-in or application headers,
  // certificates verified), at most 4 s; the elapsed time for a status 200..399, else none.
  // Never throws.
  [[nodiscard]] static QCoro::Task<ProbeTime> probeTimed(QString base);
  [[nodiscard]] static QCoro::Task<bool> probe(QString base);
  // Replaces the probe that probeTimed runs (tests that route entry hosts to local servers);
  // an empty function restores the real one.
  static void installProbe(ServerProbe probe);
  // The real probe of one address, whatever probe is installed.
  [[nodiscard]] static QCoro::Task<ProbeTime> probeAddress(QString base);

  // Chooses and adopts the start-up address; never fails.
  [[nodiscard]] static QCoro::Task<> selectAvailable();
  // Makes the address the selected and saved one; with a provider, lets it load it.
  [[nodiscard]] static QCoro::Task<> adopt(
      QString address, std::shared_ptr<zym::ZymDataProvider> provider = nullptr);
  static void reportRace(const std::optional<QString>& preferred, const ProbeResults& results,
                         const std::optional<QString>& winner);
  // The start-up prerequisite under which the entry point runs the selection.
  [[nodiscard]] static StartupPrerequisite& startupSelection();

  [[nodiscard]] static QString alignWebSocket(const QString& socketAddress);
  [[nodiscard]] static QString currentHost();
  [[nodiscard]] static QString currentAddress();
  [[nodiscard]] static bool _currentIsMain();

  // Failure kinds after which the connect runs its recovery.
  using Classify = std::function<QString(const std::exception_ptr& failure)>;
  // The connect action's result; after a network-type failure (dns, connection,
  // networkTimeout, tls) runs the recovery (its failure ignored), then fails with the
  // connect action's error in every case.
  template <typename T>
  [[nodiscard]] static QCoro::Task<T> connectWithRecovery(std::function<QCoro::Task<T>()> connect,
                                                          std::function<QCoro::Task<>()> recovery,
                                                          Classify classify = {}) {
    std::exception_ptr failure;
    try {
      co_return co_await connect();
    } catch (...) {
      failure = std::current_exception();
    }
    co_await recoverAfter(failure, std::move(recovery), std::move(classify));
    std::rethrow_exception(failure);
  }

  ServerFailover() = delete;

 private:
  static QCoro::Task<> recoverAfter(std::exception_ptr failure,
                                    std::function<QCoro::Task<>()> recovery, Classify classify);
};

}  // namespace service
