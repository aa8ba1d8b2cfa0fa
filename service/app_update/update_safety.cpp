#include "service/app_update/update_safety.h"

#include "platform/routing/navigator.h"

#include <QUrl>

#include <utility>
#include <vector>

namespace service::app_update {
namespace {

struct Probes {
  std::vector<std::pair<const void*, UpdateSafety::Probe>> busy;
  UpdateSafety::Probe broadcastActive;
  UpdateSafety::Probe deliveryPending;
  std::function<std::optional<QString>()> routeReader;
};

Probes& probes() {
  static Probes instance;
  return instance;
}

std::optional<QString> activeRoute() {
  auto* navigator = routing::Navigator::active();
  if (!navigator) return std::nullopt;
  return navigator->currentLocation();
}

// A condition that cannot be read holds: installing is the step that must not go wrong.
bool holds(const UpdateSafety::Probe& probe) {
  if (!probe) return false;
  try {
    return probe();
  } catch (...) {
    return true;
  }
}

}  // namespace

const QStringList& UpdateSafety::protectedRoutes() {
  static const QStringList routes{
      QStringLiteral("/native_broadcast"), QStringLiteral("/match"),
      QStringLiteral("/match_new"),        QStringLiteral("/individual_match_page"),
      QStringLiteral("/matches_create"),   QStringLiteral("/match_protocol_create_page"),
      QStringLiteral("/match-work-space"), QStringLiteral("/live_layers_page"),
      QStringLiteral("/broadcastEvents"),
  };
  return routes;
}

void UpdateSafety::setBusyProbe(const void* owner, Probe probe) {
  auto& busy = probes().busy;
  for (auto& [existing, existingProbe] : busy) {
    if (existing == owner) {
      existingProbe = std::move(probe);
      return;
    }
  }
  busy.emplace_back(owner, std::move(probe));
}

void UpdateSafety::clearBusyProbe(const void* owner) {
  auto& busy = probes().busy;
  std::erase_if(busy, [owner](const auto& entry) { return entry.first == owner; });
}

bool UpdateSafety::isBusy() {
  // A copy: a probe may register or clear probes while it is asked.
  const auto busy = probes().busy;
  for (const auto& [owner, probe] : busy) {
    try {
      if (probe && probe()) return true;
    } catch (...) {
      // A failing probe counts as not busy.
    }
  }
  return false;
}

void UpdateSafety::setBroadcastActiveProbe(Probe probe) {
  probes().broadcastActive = std::move(probe);
}

void UpdateSafety::setDeliveryPendingProbe(Probe probe) {
  probes().deliveryPending = std::move(probe);
}

void UpdateSafety::setRouteReader(std::function<std::optional<QString>()> reader) {
  probes().routeReader = std::move(reader);
}

bool UpdateSafety::blocked() {
  std::optional<QString> route;
  try {
    route = probes().routeReader ? probes().routeReader() : activeRoute();
  } catch (...) {
    route.reset();
  }
  if (!route) return true;
  const bool broadcastActive = holds(probes().broadcastActive);
  const bool busy = isBusy();
  const bool deliveryPending = holds(probes().deliveryPending);
  return blocks(broadcastActive, busy, deliveryPending, *route);
}

bool UpdateSafety::blocks(bool broadcastActive, bool busy, bool deliveryPending,
                          const QString& route) {
  if (broadcastActive || busy || deliveryPending) return true;
  const auto path = pathFor(route);
  return !path || protectedRoutes().contains(*path);
}

std::optional<QString> UpdateSafety::pathFor(const QString& route) {
  const QString trimmed = route.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  const QUrl url(trimmed, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  QString path = url.path();
  if (path.isEmpty()) return std::nullopt;
  return path;
}

void UpdateSafety::resetForTesting() { probes() = Probes{}; }

}  // namespace service::app_update
