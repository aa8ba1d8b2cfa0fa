#include "service/instance_resolver.h"

#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "service/marker_bind_error.h"

#include <QHostAddress>
#include <QTcpServer>

#include <limits>

namespace service {
namespace {

constexpr int maxPort = 65535;

// A decimal integer with an optional sign; anything else, overflow included, is not one.
std::optional<qint64> parseInstanceNumber(const QString& raw) {
  const QString text = raw.trimmed();
  qsizetype pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
    negative = text[pos] == u'-';
    ++pos;
  }
  if (pos == text.size()) {
    return std::nullopt;
  }
  // Accumulated as a negative number so that the minimum value parses too.
  constexpr qint64 lowest = std::numeric_limits<qint64>::min();
  qint64 value = 0;
  for (; pos < text.size(); ++pos) {
    const char16_t c = text[pos].unicode();
    if (c < u'0' || c > u'9') {
      return std::nullopt;
    }
    const int digit = c - u'0';
    if (value < (lowest + digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 - digit;
  }
  if (!negative) {
    if (value == lowest) {
      return std::nullopt;
    }
    value = -value;
  }
  return value;
}

}  // namespace

InstanceResolver::InstanceResolver(quint16 basePort, int slotCount,
                                   const QString& requestedInstance)
    : basePort(basePort), slotCount(slotCount) {
  if (basePort == 0 || slotCount < 1 || basePort + slotCount - 1 > maxPort) {
    throw runtime::ArgumentError(
        QStringLiteral("InstanceResolver: %1 marker slots from port %2 do not fit "
                       "the port range 1..%3")
            .arg(slotCount)
            .arg(basePort)
            .arg(maxPort));
  }
  const std::optional<qint64> requested = parseInstanceNumber(requestedInstance);
  if (requested && *requested >= 0) {
    resolveRequested(*requested);
  } else {
    resolveFirstFree();
  }
}

InstanceResolver::~InstanceResolver() = default;

std::optional<quint16> InstanceResolver::markerPort() const {
  if (!marker) {
    return std::nullopt;
  }
  return marker->serverPort();
}

void InstanceResolver::resolveRequested(qint64 requested) {
  // Checked before any narrowing: the port must never wrap around into someone else's range.
  if (requested > maxPort - basePort) {
    throw runtime::ArgumentError(
        QStringLiteral("InstanceResolver: marker port %1 of instance %2 is beyond %3")
            .arg(basePort + requested)
            .arg(requested)
            .arg(maxPort));
  }
  instanceId = static_cast<int>(requested);
  const int port = basePort + instanceId;
  // An explicit number is the operator's decision: it stands even when the slot is taken,
  // the warning tells that two copies now share the same preference keys.
  if (bindMarker(port) == BindOutcome::Taken) {
    runtime::debugPrint(
        QStringLiteral("[InstanceConfig] WARNING: marker-порт %1 занят — ZELVARO_INSTANCE=%2 "
                       "конфликтует с другим инстансом, изоляция не гарантирована.")
            .arg(port)
            .arg(instanceId));
  }
}

void InstanceResolver::resolveFirstFree() {
  for (int slot = 0; slot < slotCount; ++slot) {
    if (bindMarker(basePort + slot) == BindOutcome::Bound) {
      instanceId = slot;
      return;
    }
  }
  instanceId = 0;
  runtime::debugPrint(
      QStringLiteral("[InstanceConfig] WARNING: все %1 marker-слотов заняты — фолбэк на id=0, "
                     "изоляция этого инстанса не гарантирована.")
          .arg(slotCount));
}

InstanceResolver::BindOutcome InstanceResolver::bindMarker(int port) {
  auto server = std::make_unique<QTcpServer>();
  if (!server->listen(QHostAddress::LocalHost, static_cast<quint16>(port))) {
    if (server->serverError() == QAbstractSocket::AddressInUseError) {
      return BindOutcome::Taken;
    }
    throw MarkerBindError(QStringLiteral("InstanceResolver: cannot bind marker port %1: %2")
                              .arg(port)
                              .arg(server->errorString()));
  }
  // The marker only has to occupy the port: connections stay in the kernel's backlog.
  server->pauseAccepting();
  marker = std::move(server);
  return BindOutcome::Bound;
}

}  // namespace service
