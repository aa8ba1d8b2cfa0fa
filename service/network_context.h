#pragma once

#include "observability/boot_clock.h"
#include "platform/reactive/observable.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace service {

// The kinds of connection the platform reports.
enum class ConnectionKind { wifi, mobile, ethernet, vpn, none, other };

// The platform's network connectivity: the current kinds, asked once, and a notice on every
// change. UI thread only.
class ConnectivitySource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // The current kinds; none when the platform cannot tell.
  [[nodiscard]] virtual QCoro::Task<std::vector<ConnectionKind>> checkConnectivity() = 0;

 signals:
  void changed(const std::vector<ConnectionKind>& kinds);
};

// Connectivity through QNetworkInformation (its default backend): the transport medium,
// and "none" when the network is disconnected. Without a backend it reports nothing.
class QtConnectivitySource final : public ConnectivitySource {
  Q_OBJECT

 public:
  explicit QtConnectivitySource(QObject* parent = nullptr);
  [[nodiscard]] QCoro::Task<std::vector<ConnectionKind>> checkConnectivity() override;

 private:
  [[nodiscard]] std::vector<ConnectionKind> read() const;
  bool loaded_ = false;
};

// What kind of network the device uses: the tag "net.type" of boot and server-selection
// reports, and an observable description that changes only on a real change (the start-up
// retries when the network comes back). One per process.
class NetworkContext final {
 public:
  static constexpr std::chrono::milliseconds kFirstReadingBudget{1000};

  // A context over its own source (tests); `instance` uses QtConnectivitySource.
  // A null clock: the system clock.
  NetworkContext(std::function<std::unique_ptr<ConnectivitySource>()> makeSource,
                 std::shared_ptr<observability::BootClock> clock = nullptr);
  ~NetworkContext();
  NetworkContext(const NetworkContext&) = delete;
  NetworkContext& operator=(const NetworkContext&) = delete;

  [[nodiscard]] static NetworkContext& instance();

  // Starts watching once; later calls do nothing. Never fails: a source that does not
  // answer within 1 s leaves "unknown" until its first change notice.
  [[nodiscard]] QCoro::Task<> start();

  [[nodiscard]] const QString& netType() const { return netType_; }
  [[nodiscard]] QMap<QString, QString> tags() const {
    return {{QStringLiteral("net.type"), netType_}};
  }
  [[nodiscard]] const reactive::Observable<QString>& typeChanges() const { return typeChanges_; }

  // "wifi", "mobile", "ethernet", "vpn", "none", "other", without duplicates, sorted and
  // joined with "+"; "unknown" for an empty list.
  [[nodiscard]] static QString describe(const std::vector<ConnectionKind>& kinds);

 private:
  void onResults(const std::vector<ConnectionKind>& kinds);

  std::function<std::unique_ptr<ConnectivitySource>()> makeSource_;
  std::shared_ptr<observability::BootClock> clock_;
  std::unique_ptr<ConnectivitySource> source_;
  QString netType_ = QStringLiteral("unknown");
  reactive::Observable<QString> typeChanges_{QStringLiteral("unknown")};
  std::optional<std::vector<ConnectionKind>> lastNotice_;
  bool started_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace service
