#include "platform/routing/route_resolver.h"

#include <QtDebug>

#include <algorithm>

namespace routing {
namespace {

std::vector<std::shared_ptr<Middleware>> inPriorityOrder(const Page& page) {
  std::vector<std::shared_ptr<Middleware>> guards;
  for (const auto& guard : page.middlewares) {
    if (guard) {
      guards.push_back(guard);
    }
  }
  std::stable_sort(guards.begin(), guards.end(),
                   [](const auto& a, const auto& b) { return a->priority() < b->priority(); });
  return guards;
}

}  // namespace

[[nodiscard]] QCoro::Task<std::optional<RouteMatch>> resolveRoute(
    std::shared_ptr<const RouteTable> table, QString location, QVariant arguments) {
  for (int hop = 0; hop <= kMaxRedirects; ++hop) {
    RouteMatch match = table->match(location, arguments);
    std::optional<QString> next = location;
    for (const auto& guard : inPriorityOrder(*match.page)) {
      next = co_await guard->redirect(match.route);
      if (!next || *next != location) {
        break;
      }
    }
    if (!next) {
      co_return std::nullopt;
    }
    if (*next == location) {
      co_return match;
    }
    location = *next;
  }
  qWarning().noquote() << "navigation given up after" << kMaxRedirects << "redirects, last to"
                       << location;
  co_return std::nullopt;
}

}  // namespace routing
