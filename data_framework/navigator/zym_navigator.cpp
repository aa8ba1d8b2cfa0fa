#include "data_framework/navigator/zym_navigator.h"

#include "platform/routing/location.h"
#include "platform/routing/navigator.h"
#include "platform/runtime/context_slots.h"

#include <QUrl>

#include <memory>

namespace zym {
namespace {

const QString kRoot = QStringLiteral("/");

[[nodiscard]] QCoro::Task<QVariant> nothing() { co_return QVariant(); }

QString pathOf(const QString& location) { return routing::Location::parse(location).path; }

// The navigator of the current data context, made on first use.
struct NavigatorSlot {
  std::unique_ptr<ZymNavigator> navigator;
};

}  // namespace

ZymNavigator& ZymNavigator::instance() {
  NavigatorSlot& slot = runtime::ContextSlots::current().get<NavigatorSlot>();
  if (!slot.navigator) slot.navigator.reset(new ZymNavigator());
  return *slot.navigator;
}

QCoro::Task<QVariant> ZymNavigator::go(const QString& route, const std::optional<QString>& id) {
  return instance().offAndToPage(route, id);
}

QCoro::Task<QVariant> ZymNavigator::push(const QString& route, const std::optional<QString>& id) {
  return instance().toPage(route, id);
}

void ZymNavigator::pop(const std::optional<QString>& routeIfLast, Action actionIfLast) {
  ZymNavigator& self = instance();
  // Copied: the action may replace the default while it runs.
  const Action action = actionIfLast ? std::move(actionIfLast) : self.defaultLastPageAction_;
  self.back(routeIfLast, action);
}

void ZymNavigator::back(const std::optional<QString>& routeIfLast, const Action& actionIfLast) {
  if (isLastPage()) {
    if (routeIfLast) {
      [[maybe_unused]] auto going = go(*routeIfLast);
    }
    if (actionIfLast) {
      actionIfLast();
    }
    return;
  }
  if (routing::Navigator* target = navigator()) {
    target->pop();
  }
}

QCoro::Task<QVariant> ZymNavigator::offAndToPage(const QString& route,
                                                 const std::optional<QString>& id) {
  routing::Navigator* target = navigator();
  if (!target) {
    return nothing();
  }
  return target->replace(buildLocation(route, id));
}

QCoro::Task<QVariant> ZymNavigator::toPage(const QString& route, const std::optional<QString>& id) {
  routing::Navigator* target = navigator();
  if (!target) {
    return nothing();
  }
  return target->push(buildLocation(route, id));
}

QString ZymNavigator::currentRoute() const {
  const routing::Navigator* target = navigator();
  return target ? pathOf(target->currentLocation()) : QString();
}

QString ZymNavigator::previousRoute() const {
  const routing::Navigator* target = navigator();
  return target ? pathOf(target->previousLocation()) : QString();
}

bool ZymNavigator::isLastPage() const {
  const QString previous = previousRoute();
  return previous.isEmpty() || previous == kRoot || currentRoute() == kRoot;
}

routing::Navigator* ZymNavigator::navigator() const {
  return navigator_ ? navigator_.data() : routing::Navigator::active();
}

QMap<QString, QString> ZymNavigator::buildParameters(const std::optional<QString>& id) {
  QMap<QString, QString> parameters;
  if (id) {
    parameters.insert(QStringLiteral("id"), *id);
  }
  return parameters;
}

QString ZymNavigator::buildLocation(const QString& route, const std::optional<QString>& id) {
  QString location = route;
  const QMap<QString, QString> parameters = buildParameters(id);
  for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
    location += location.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    location += QString::fromLatin1(QUrl::toPercentEncoding(it.key())) + QLatin1Char('=') +
                QString::fromLatin1(QUrl::toPercentEncoding(it.value()));
  }
  return location;
}

}  // namespace zym
