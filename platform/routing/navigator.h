#pragma once

#include "platform/reactive/completer.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/route.h"
#include "platform/routing/route_change.h"
#include "platform/routing/route_match.h"
#include "platform/routing/route_table.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractAnimation;
class QStackedWidget;

namespace routing {

// A stack of named routes shown one at a time. Entering a route runs its page's guards
// (which may redirect or cancel), then its bindings, then its page builder; the route's
// route-scoped controllers are closed when it leaves the stack, and destroyed with its page.
//
// An entered page comes in with its page's transition (a fade-in unless it says otherwise).
// The animation is only for the eye: the route is on the stack and its page current before
// the animation starts.
//
// push/replace/offAll complete when the route they entered leaves the stack, with the
// result it was popped with (an empty QVariant when it left otherwise, or when the
// navigation was cancelled). Callers that only navigate may drop the task.
class Navigator final : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kDefaultTransitionDuration{200};

  Navigator(RouteTable table, reactive::ControllerRegistry& registry, QWidget* parent = nullptr);
  ~Navigator() override;

  // The navigator that services (snack bars, dialogs) use: the first one made, unless
  // another was activated since; none once it is destroyed.
  [[nodiscard]] static Navigator* active();
  void activate();

  [[nodiscard]] QCoro::Task<QVariant> push(QString location, QVariant arguments = {});
  // The new route takes the place of the top one.
  [[nodiscard]] QCoro::Task<QVariant> replace(QString location, QVariant arguments = {});
  // The new route becomes the only one (also the way to show the first route).
  [[nodiscard]] QCoro::Task<QVariant> offAll(QString location, QVariant arguments = {});

  // Closes the top route with `result`. The last route is never popped: returns false.
  bool pop(QVariant result = {});
  // Pops until the top route satisfies `predicate` or is the last one.
  void popUntil(const std::function<bool(const Route&)>& predicate);
  // The back action: pops the top route unless it is the last one, its page may not be
  // popped, or its page's exit check refuses. Returns whether it popped.
  [[nodiscard]] QCoro::Task<bool> back();

  // On by default; off, pages change at once.
  void setAnimationsEnabled(bool enabled);
  [[nodiscard]] bool animationsEnabled() const { return animationsEnabled_; }
  // The transition of the page that came in last while it runs; null otherwise.
  [[nodiscard]] QAbstractAnimation* transitionAnimation() const;

  // Builds every page on the stack again from its route (the controllers its bindings put
  // stay): how open screens take a new language or look.
  void rebuildPages();

  [[nodiscard]] int depth() const { return static_cast<int>(entries_.size()); }
  [[nodiscard]] bool canPop() const { return entries_.size() > 1; }
  [[nodiscard]] std::optional<Route> top() const;
  [[nodiscard]] QWidget* topPage() const;
  // Bottom first.
  [[nodiscard]] QList<Route> routes() const;
  // The top route's location, and the one under it; empty when there is none.
  [[nodiscard]] QString currentLocation() const;
  [[nodiscard]] QString previousLocation() const;

 signals:
  // The route observers' hook: emitted after every change of the top route.
  void routeChanged(const routing::RouteChange& change);

 private:
  enum class Mode { Push, Replace, Reset };

  struct Entry {
    Route route;
    std::shared_ptr<const Page> page;
    QPointer<QWidget> widget;
    reactive::Completer<QVariant> result;
  };

  [[nodiscard]] QCoro::Task<QVariant> navigate(Mode mode, QString location, QVariant arguments);
  reactive::Completer<QVariant> enter(RouteMatch match, Mode mode);
  // Takes the entry out, closes its controllers and frees them with its page.
  void remove(std::size_t index, const QVariant& result);
  void animateIn(QWidget* widget, const Page& page);
  // Brings a running transition to its end state at once.
  void finishTransition();

  std::shared_ptr<const RouteTable> table_;
  reactive::ControllerRegistry& registry_;
  QStackedWidget* stack_;
  std::vector<Entry> entries_;
  bool animationsEnabled_ = true;
  QPointer<QAbstractAnimation> transition_;
};

}  // namespace routing
