#include "navigation/browser_route_exit_guard.h"

#include "platform/runtime/fire_and_forget.h"

#include <algorithm>

namespace navigation {

std::vector<BrowserRouteExitGuard::Entry>& BrowserRouteExitGuard::_entries() {
  static std::vector<Entry> entries;
  return entries;
}

void BrowserRouteExitGuard::add(const void* owner, Interception interception) {
  remove(owner);
  _entries().push_back({owner, std::move(interception)});
}

void BrowserRouteExitGuard::remove(const void* owner) {
  auto& entries = _entries();
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [owner](const Entry& entry) { return entry.owner == owner; }),
                entries.end());
}

int BrowserRouteExitGuard::size() { return static_cast<int>(_entries().size()); }

QCoro::Task<bool> BrowserRouteExitGuard::intercept(QString location) {
  const auto& entries = _entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const Interception& interception = it->interception;
    if (interception.location != location) continue;
    if (!interception.active || !interception.active()) continue;
    if (interception.request) {
      runtime::fireAndForget(interception.request());
    }
    co_return true;
  }
  co_return false;
}

}  // namespace navigation
