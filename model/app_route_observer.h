#pragma once

#include <QObject>

#include <optional>

namespace routing {
class Navigator;
struct Route;
}  // namespace routing

namespace model {

// The application-wide route observer: tells pages that an edit page closed (every pop, and
// the line-up editor when it is disposed), so that match cards can refresh.
class AppRouteObserver final : public QObject {
  Q_OBJECT

 public:
  // appRouteObserver: the single instance.
  [[nodiscard]] static AppRouteObserver& instance();

  // Follows the navigator's route changes (the application root installs it).
  void observe(routing::Navigator& navigator);
  void didPop(const routing::Route& route, const std::optional<routing::Route>& previousRoute);
  // Notifies the listeners right after the current frame.
  void editingClosed();

 signals:
  void changed();
};

}  // namespace model
