#pragma once

#include "platform/routing/middleware.h"

#include <QCoroTask>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace middleware {

// The one route guard of the application: every route of the route table carries this
// shared object, so it sees every navigation, the first location of the process included.
// It checks no sign-in: it captures links into the pending start link so that the
// application always starts through the splash route "/", captures object links opened
// while the start-up still loads, and keeps "/tournament" closed until its data types are
// registered. UI thread only.
class RouteAuthMiddleware final : public routing::Middleware {
 public:
  // A deployment's organiser link: a location containing `marker` opens that organiser.
  struct OrganizerMarker {
    QString marker;
    QString organizerId;
  };

  RouteAuthMiddleware();

  // The shared guard, made on first use.
  [[nodiscard]] static std::shared_ptr<RouteAuthMiddleware> instance();

  // From ZELVARO_ORGANIZER_LINK_MARKER and ZELVARO_ORGANIZER_LINK_ID; none unless the marker
  // is a non-empty word and the id a GUID. There is no built-in one.
  [[nodiscard]] static std::optional<OrganizerMarker> organizerMarkerFromEnvironment();
  void setOrganizerMarker(std::optional<OrganizerMarker> marker) {
    organizerMarker_ = std::move(marker);
  }

  [[nodiscard]] int priority() const override { return 0; }
  [[nodiscard]] QCoro::Task<std::optional<QString>> redirect(const routing::Route& route) override;

  // True until the first location has passed.
  [[nodiscard]] bool firstStep() const { return firstStep_; }

  [[nodiscard]] static bool _needsTournamentModels(const QString& routeName);
  [[nodiscard]] static bool _isGetAccessRoute(const routing::Route& route);
  // Captures an access-granting link (mode and object id) and clears the start-navigation
  // mark; false without an object id.
  static bool _captureGetAccessRoute(const routing::Route& route);
  // "/" when a link opened during the start-up was captured for the splash start-up.
  static std::optional<QString> _lateCaptureObjectDeepLinkIfNeeded(const routing::Route& route);

 private:
  void _captureFirstLocation(const routing::Route& route);

  bool firstStep_ = true;
  std::optional<OrganizerMarker> organizerMarker_;
};

}  // namespace middleware
