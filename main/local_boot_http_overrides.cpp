#include "main/local_boot_http_overrides.h"

#include "platform/runtime/errors.h"

namespace zelvaro_main {

QNetworkAccessManager* LocalBootHttpOverrides::createHttpClient(QObject*) { refuse(); }

QWebSocket* LocalBootHttpOverrides::createWebSocket(QObject*) { refuse(); }

void LocalBootHttpOverrides::refuse() {
  if (onAttempt_) {
    onAttempt_();
  }
  throw runtime::StateError(QStringLiteral("HTTP disabled in local boot smoke"));
}

}  // namespace zelvaro_main
