#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace service::app_update {

// Decides whether an update may be installed now: never while a broadcast or a live match
// runs, while match data waits for delivery, or while a match or broadcast screen is open.
// UI thread.
class UpdateSafety final {
 public:
  using Probe = std::function<bool()>;

  UpdateSafety() = delete;

  // The routes on which no update is installed; only the path counts.
  static const QStringList& protectedRoutes();

  // Registers or replaces the probe of an owner (a match page, a broadcast controller).
  static void setBusyProbe(const void* owner, Probe probe);
  static void clearBusyProbe(const void* owner);
  // True when any probe, asked in registration order, says busy; a failing probe is skipped.
  [[nodiscard]] static bool isBusy();

  // The conditions that belong to other parts of the application, which set them when they
  // exist: a broadcast is on air (its server scope is active, or its operator may not leave
  // the page), and match data waits for delivery (events, line-up drafts, match players).
  // Unset: no such part runs, so the condition does not hold. A failing probe counts as
  // holding.
  static void setBroadcastActiveProbe(Probe probe);
  static void setDeliveryPendingProbe(Probe probe);

  // The current route's location; none when it cannot be read. By default the active
  // navigator's; replaced in tests.
  static void setRouteReader(std::function<std::optional<QString>()> reader);

  // True when installing now must wait; true as well when the current route cannot be read.
  [[nodiscard]] static bool blocked();

  // The rule itself: any condition, or a route whose path cannot be parsed or is protected.
  [[nodiscard]] static bool blocks(bool broadcastActive, bool busy, bool deliveryPending,
                                   const QString& route);

  // The path of a route location ("/match?id=1" -> "/match"); none when it cannot be parsed.
  [[nodiscard]] static std::optional<QString> pathFor(const QString& route);

  // Forgets every probe and the route reader.
  static void resetForTesting();
};

}  // namespace service::app_update
