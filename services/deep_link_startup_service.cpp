#include "services/deep_link_startup_service.h"

namespace services {
namespace {

QString& initial() {
  static QString route = QStringLiteral("/");
  return route;
}

}  // namespace

QCoro::Task<> DeepLinkStartupService::configureInitialRoute() {
  initial() = QStringLiteral("/");
  co_return;
}

QString DeepLinkStartupService::initialRoute() { return initial(); }

}  // namespace services
