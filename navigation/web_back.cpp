#include "navigation/web_back.h"

#include "data_framework/navigator/zym_navigator.h"
#include "platform/routing/navigator.h"

namespace navigation {
namespace {

std::optional<BackHop>& hop() {
  static std::optional<BackHop> remembered;
  return remembered;
}

}  // namespace

void WebBack::leave(const LeaveOptions& options) {
  if (options.beforePop) {
    options.beforePop();
  }
  zym::ZymNavigator::pop();
}

void WebBack::remember(const QString& route, const std::optional<QString>& id) {
  if (route.isEmpty() || route == QStringLiteral("/")) {
    return;
  }
  hop() = BackHop{id && !id->isEmpty() ? id : std::nullopt};
}

std::optional<BackHop> WebBack::remembered() { return hop(); }

void WebBack::forget() { hop().reset(); }

}  // namespace navigation
