#include "model/app_route_observer.h"

#include "platform/routing/navigator.h"
#include "platform/routing/route_change.h"

#include <QTimer>

namespace model {

AppRouteObserver& AppRouteObserver::instance() {
  static AppRouteObserver observer;
  return observer;
}

void AppRouteObserver::observe(routing::Navigator& navigator) {
  connect(&navigator, &routing::Navigator::routeChanged, this,
          [this](const routing::RouteChange& change) {
            if (change.kind == routing::RouteChange::Kind::Pop && change.previous) {
              didPop(*change.previous, change.current);
            }
          });
}

void AppRouteObserver::didPop(const routing::Route& /*route*/,
                              const std::optional<routing::Route>& /*previousRoute*/) {
  editingClosed();
}

void AppRouteObserver::editingClosed() {
  // After the frame being built, so listeners see the page under the closed one.
  QTimer::singleShot(0, this, [this] { emit changed(); });
}

}  // namespace model
