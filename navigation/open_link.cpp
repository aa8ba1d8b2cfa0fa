#include "navigation/open_link.h"

#include "platform/routing/navigator.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/fire_and_forget.h"
#include "services/deep_link_startup_service.h"

namespace navigation {

bool openLinkInRunningApp(const QUrl& link) {
  routing::Navigator* navigator = routing::Navigator::active();
  const QString route = services::DeepLinkStartupService::routeForLink(link);
  runtime::debugPrint(QStringLiteral("[navigation] link received: ") + route);
  if (navigator == nullptr) {
    return false;
  }
  runtime::fireAndForget([](routing::Navigator* target, QString location) -> QCoro::Task<> {
    auto pushing = target->push(std::move(location));
    co_await std::move(pushing);
  }(navigator, route));
  return true;
}

}  // namespace navigation
