#include "service/network_context.h"

#include "platform/runtime/debug_print.h"

#include <QNetworkInformation>
#include <QPointer>
#include <QTimer>

#include "platform/reactive/completer.h"
#include "platform/runtime/fire_and_forget.h"

#include <algorithm>

namespace service {
namespace {

QString nameOf(ConnectionKind kind) {
  switch (kind) {
    case ConnectionKind::wifi:
      return QStringLiteral("wifi");
    case ConnectionKind::mobile:
      return QStringLiteral("mobile");
    case ConnectionKind::ethernet:
      return QStringLiteral("ethernet");
    case ConnectionKind::vpn:
      return QStringLiteral("vpn");
    case ConnectionKind::none:
      return QStringLiteral("none");
    case ConnectionKind::other:
      break;
  }
  return QStringLiteral("other");
}

}  // namespace

QtConnectivitySource::QtConnectivitySource(QObject* parent) : ConnectivitySource(parent) {
  loaded_ = QNetworkInformation::instance() != nullptr || QNetworkInformation::loadDefaultBackend();
  QNetworkInformation* info = QNetworkInformation::instance();
  if (!loaded_ || info == nullptr) {
    return;
  }
  const auto notify = [this] { emit changed(read()); };
  connect(info, &QNetworkInformation::reachabilityChanged, this, notify);
  connect(info, &QNetworkInformation::transportMediumChanged, this, notify);
}

std::vector<ConnectionKind> QtConnectivitySource::read() const {
  QNetworkInformation* info = QNetworkInformation::instance();
  if (!loaded_ || info == nullptr) {
    return {};
  }
  if (info->reachability() == QNetworkInformation::Reachability::Disconnected) {
    return {ConnectionKind::none};
  }
  switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
      return {ConnectionKind::wifi};
    case QNetworkInformation::TransportMedium::Cellular:
      return {ConnectionKind::mobile};
    case QNetworkInformation::TransportMedium::Ethernet:
      return {ConnectionKind::ethernet};
    case QNetworkInformation::TransportMedium::Bluetooth:
      return {ConnectionKind::other};
    case QNetworkInformation::TransportMedium::Unknown:
      break;
  }
  // A reachable network of a medium the backend cannot name.
  if (info->reachability() != QNetworkInformation::Reachability::Unknown) {
    return {ConnectionKind::other};
  }
  return {};
}

QCoro::Task<std::vector<ConnectionKind>> QtConnectivitySource::checkConnectivity() {
  co_return read();
}

NetworkContext::NetworkContext(std::function<std::unique_ptr<ConnectivitySource>()> makeSource,
                               std::shared_ptr<observability::BootClock> clock)
    : makeSource_(std::move(makeSource)),
      clock_(clock ? std::move(clock) : std::make_shared<observability::SystemBootClock>()) {}

NetworkContext::~NetworkContext() { *alive_ = false; }

NetworkContext& NetworkContext::instance() {
  static NetworkContext* context =
      new NetworkContext([] { return std::make_unique<QtConnectivitySource>(); });
  return *context;
}

QString NetworkContext::describe(const std::vector<ConnectionKind>& kinds) {
  if (kinds.empty()) {
    return QStringLiteral("unknown");
  }
  QStringList names;
  for (const ConnectionKind kind : kinds) {
    const QString name = nameOf(kind);
    if (!names.contains(name)) {
      names << name;
    }
  }
  names.sort();
  return names.join(QLatin1Char('+'));
}

void NetworkContext::onResults(const std::vector<ConnectionKind>& kinds) {
  const QString old = netType_;
  netType_ = describe(kinds);
  if (old != QStringLiteral("unknown") && old != netType_) {
    typeChanges_.set(netType_);
  }
}

QCoro::Task<> NetworkContext::start() {
  if (started_) {
    co_return;
  }
  started_ = true;
  try {
    source_ = makeSource_();
    QObject::connect(source_.get(), &ConnectivitySource::changed, source_.get(),
                     [this](const std::vector<ConnectionKind>& kinds) {
                       if (lastNotice_ && *lastNotice_ == kinds) {
                         return;
                       }
                       lastNotice_ = kinds;
                       onResults(kinds);
                     });
    // The first reading, at most 1 s; a source that hangs keeps "unknown" until it changes.
    struct Race {
      reactive::Completer<bool> settled;
      std::optional<std::vector<ConnectionKind>> kinds;
    };
    auto race = std::make_shared<Race>();
    const std::unique_ptr<observability::BootTimer> budget =
        clock_->schedule(kFirstReadingBudget, [race] { race->settled.complete(false); });
    auto ask = [](QPointer<ConnectivitySource> source,
                  std::shared_ptr<Race> race) -> QCoro::Task<> {
      try {
        if (!source) {
          race->settled.complete(true);
          co_return;
        }
        std::vector<ConnectionKind> kinds = co_await source->checkConnectivity();
        if (!race->settled.isCompleted()) {
          race->kinds = std::move(kinds);
        }
      } catch (...) {
      }
      race->settled.complete(true);
    };
    runtime::fireAndForget(ask(QPointer<ConnectivitySource>(source_.get()), race));
    const auto alive = alive_;
    const bool answered = co_await race->settled;
    if (!*alive) {
      co_return;
    }
    if (answered && race->kinds) {
      onResults(*race->kinds);
    }
  } catch (...) {
    runtime::debugPrint(QStringLiteral("[network] start failed"));
  }
}

}  // namespace service
