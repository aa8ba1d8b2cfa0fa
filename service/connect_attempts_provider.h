#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

#include "data_framework/provider/zym_data_provider.h"
#include "service/server_race.h"

namespace service {

// A data provider whose connect calls ("CheckToken", "AnonymousLogin", "SetLocale") repeat
// on the next entry point of the rotation instead of the same address, and which moves the
// application to the entry point that answered. Every other call goes the framework's way.
class ConnectAttemptsProvider : public zym::ZymDataProvider {
 public:
  struct Hooks final {
    // Told before every attempt (the boot stage machine's connect-attempt note).
    std::function<void(int attempt, const QString& function, const QString& base)>
        noteConnectAttempt = {};
    // Tells the host switcher that a switch was made here (its dwell starts).
    std::function<void()> noteSwitched = {};
    // Makes the live-update client reconnect after a change of server, when it wants one.
    std::function<QCoro::Task<>()> reconnectLiveUpdates = {};
    // Tests a reserve entry point before a request is sent to it; none: ServerFailover::probe.
    std::function<QCoro::Task<bool>(QString base)> probeReserve = {};
    // The pause between attempts; none: ServiceClock.
    std::function<QCoro::Task<>(std::chrono::milliseconds)> sleep = {};
  };

  using zym::ZymDataProvider::ZymDataProvider;

  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  [[nodiscard]] QCoro::Task<nlohmann::ordered_json> baseRequest(
      QString function, QString method, QString url,
      zym::ZymBaseRequestOptions options = {}) override;

  // Adopts the address with this provider, reconnects live updates and notes the switch.
  [[nodiscard]] virtual QCoro::Task<> adoptServerHost(QString address);

 private:
  Hooks hooks_;
};

}  // namespace service
