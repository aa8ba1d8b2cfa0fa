#include "platform/routing/navigator.h"

#include "platform/reactive/owner_scope.h"
#include "platform/routing/exit_check.h"
#include "platform/routing/route_resolver.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace routing {
namespace {

Navigator* activeNavigator = nullptr;

// Process-wide, so that navigators sharing a registry never share an owner.
quint64 lastRouteId = 0;

RouteChange::Kind changeKind(bool replace, bool reset) {
  if (reset) {
    return RouteChange::Kind::Reset;
  }
  return replace ? RouteChange::Kind::Replace : RouteChange::Kind::Push;
}

}  // namespace

Navigator::Navigator(RouteTable table, reactive::ControllerRegistry& registry, QWidget* parent)
    : QWidget(parent),
      table_(std::make_shared<const RouteTable>(std::move(table))),
      registry_(registry),
      stack_(new QStackedWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(stack_);
  if (!activeNavigator) {
    activeNavigator = this;
  }
}

Navigator::~Navigator() {
  if (activeNavigator == this) {
    activeNavigator = nullptr;
  }
  // Controllers are closed top route first, and destroyed only after the pages.
  std::vector<std::shared_ptr<reactive::Controller>> held;
  while (!entries_.empty()) {
    Entry entry = std::move(entries_.back());
    entries_.pop_back();
    auto released = registry_.release(entry.route.id);
    held.insert(held.end(), released.begin(), released.end());
    entry.result.complete(QVariant());
  }
  delete stack_;
}

Navigator* Navigator::active() { return activeNavigator; }

void Navigator::activate() { activeNavigator = this; }

QCoro::Task<QVariant> Navigator::push(QString location, QVariant arguments) {
  return navigate(Mode::Push, std::move(location), std::move(arguments));
}

QCoro::Task<QVariant> Navigator::replace(QString location, QVariant arguments) {
  return navigate(Mode::Replace, std::move(location), std::move(arguments));
}

QCoro::Task<QVariant> Navigator::offAll(QString location, QVariant arguments) {
  return navigate(Mode::Reset, std::move(location), std::move(arguments));
}

QCoro::Task<QVariant> Navigator::navigate(Mode mode, QString location, QVariant arguments) {
  const QPointer<Navigator> self(this);
  std::optional<RouteMatch> match =
      co_await resolveRoute(table_, std::move(location), std::move(arguments));
  if (!match || !self) {
    co_return QVariant();
  }
  const reactive::Completer<QVariant> result = self->enter(std::move(*match), mode);
  // The navigator may be gone by the time the route leaves; only the completer is used now.
  co_return co_await result;
}

reactive::Completer<QVariant> Navigator::enter(RouteMatch match, Mode mode) {
  Route route = std::move(match.route);
  route.id = ++lastRouteId;
  QWidget* widget = nullptr;
  try {
    const reactive::OwnerScope scope(registry_, route.id);
    for (const auto& binding : match.page->bindings) {
      if (binding) {
        binding->dependencies(registry_, route);
      }
    }
    widget = match.page->builder(route);
  } catch (...) {
    [[maybe_unused]] const auto released = registry_.release(route.id);
    throw;
  }
  if (!widget) {
    widget = new QWidget;
  }
  const std::optional<Route> previous = top();
  finishTransition();
  stack_->addWidget(widget);
  stack_->setCurrentWidget(widget);
  entries_.push_back(Entry{route, std::move(match.page), widget, {}});
  const reactive::Completer<QVariant> result = entries_.back().result;
  if (mode == Mode::Replace && entries_.size() > 1) {
    remove(entries_.size() - 2, QVariant());
  }
  if (mode == Mode::Reset) {
    while (entries_.size() > 1) {
      remove(entries_.size() - 2, QVariant());
    }
  }
  animateIn(widget, *entries_.back().page);
  emit routeChanged(
      RouteChange{changeKind(mode == Mode::Replace, mode == Mode::Reset), route, previous});
  return result;
}

void Navigator::rebuildPages() {
  finishTransition();
  for (Entry& entry : entries_) {
    QWidget* rebuilt = nullptr;
    {
      const reactive::OwnerScope scope(registry_, entry.route.id);
      rebuilt = entry.page->builder(entry.route);
    }
    if (!rebuilt) rebuilt = new QWidget;
    QWidget* old = entry.widget;
    const bool current = old != nullptr && stack_->currentWidget() == old;
    const int index = old != nullptr ? stack_->indexOf(old) : stack_->count();
    stack_->insertWidget(index, rebuilt);
    if (current) stack_->setCurrentWidget(rebuilt);
    entry.widget = rebuilt;
    if (old != nullptr) {
      stack_->removeWidget(old);
      old->hide();
      old->deleteLater();
    }
  }
}

void Navigator::setAnimationsEnabled(bool enabled) {
  animationsEnabled_ = enabled;
  if (!enabled) {
    finishTransition();
  }
}

QAbstractAnimation* Navigator::transitionAnimation() const { return transition_.data(); }

void Navigator::animateIn(QWidget* widget, const Page& page) {
  if (!animationsEnabled_) {
    return;
  }
  const int duration =
      static_cast<int>(page.transitionDuration.value_or(kDefaultTransitionDuration).count());
  if (duration <= 0) {
    return;
  }
  // Each animation belongs to what it moves, so it goes with the page when the page goes.
  QPropertyAnimation* animation = nullptr;
  if (page.transition == Transition::Slide) {
    animation = new QPropertyAnimation(widget, "pos", widget);
    const QPoint home = stack_->contentsRect().topLeft();
    animation->setStartValue(home + QPoint(std::max(stack_->width(), 1), 0));
    animation->setEndValue(home);
    animation->setEasingCurve(QEasingCurve::OutCubic);
  } else if (widget->graphicsEffect()) {
    // The page's own effect stays: a widget has only one.
    return;
  } else {
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0.0);
    widget->setGraphicsEffect(effect);
    animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // The effect costs on every paint: it goes once the page is fully in.
    QObject::connect(animation, &QAbstractAnimation::finished, effect, &QObject::deleteLater);
  }
  animation->setDuration(duration);
  transition_ = animation;
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void Navigator::finishTransition() {
  if (transition_ && transition_->state() != QAbstractAnimation::Stopped) {
    // Jumping to the end sets the end state and stops (and so deletes) the animation.
    transition_->setCurrentTime(transition_->totalDuration());
  }
  transition_.clear();
}

void Navigator::remove(std::size_t index, const QVariant& result) {
  Entry entry = std::move(entries_[index]);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  const std::vector<std::shared_ptr<reactive::Controller>> controllers =
      registry_.release(entry.route.id);
  if (entry.widget) {
    stack_->removeWidget(entry.widget);
    entry.widget->hide();
    // The page may still use its controllers until it is gone: they go with it. Deleted
    // later, since the pop may come from inside the page (a button's click handler).
    QObject::connect(entry.widget, &QObject::destroyed, [controllers] {});
    entry.widget->deleteLater();
  }
  entry.result.complete(result);
}

bool Navigator::pop(QVariant result) {
  if (entries_.size() <= 1) {
    return false;
  }
  const std::optional<Route> previous = top();
  finishTransition();
  remove(entries_.size() - 1, result);
  stack_->setCurrentWidget(entries_.back().widget);
  emit routeChanged(RouteChange{RouteChange::Kind::Pop, entries_.back().route, previous});
  return true;
}

void Navigator::popUntil(const std::function<bool(const Route&)>& predicate) {
  const std::optional<Route> previous = top();
  bool popped = false;
  while (entries_.size() > 1 && !predicate(entries_.back().route)) {
    finishTransition();
    remove(entries_.size() - 1, QVariant());
    popped = true;
  }
  if (popped) {
    stack_->setCurrentWidget(entries_.back().widget);
    emit routeChanged(RouteChange{RouteChange::Kind::Pop, entries_.back().route, previous});
  }
}

QCoro::Task<bool> Navigator::back() {
  if (entries_.size() <= 1 || !entries_.back().page->mayPop) {
    co_return false;
  }
  const quint64 id = entries_.back().route.id;
  if (auto* check = dynamic_cast<ExitCheck*>(entries_.back().widget.data())) {
    const QPointer<Navigator> self(this);
    const bool mayLeave = co_await check->mayLeave();
    // The stack may have changed meanwhile: only the route that was asked is popped.
    if (!mayLeave || !self || self->entries_.empty() || self->entries_.back().route.id != id) {
      co_return false;
    }
  }
  co_return pop();
}

std::optional<Route> Navigator::top() const {
  if (entries_.empty()) {
    return std::nullopt;
  }
  return entries_.back().route;
}

QWidget* Navigator::topPage() const {
  return entries_.empty() ? nullptr : entries_.back().widget.data();
}

QList<Route> Navigator::routes() const {
  QList<Route> routes;
  for (const Entry& entry : entries_) {
    routes.append(entry.route);
  }
  return routes;
}

QString Navigator::currentLocation() const {
  return entries_.empty() ? QString() : entries_.back().route.location;
}

QString Navigator::previousLocation() const {
  return entries_.size() < 2 ? QString() : entries_[entries_.size() - 2].route.location;
}

}  // namespace routing
