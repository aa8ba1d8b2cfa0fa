#include "service/connect_failure_kind.h"

#include "observability/boot_stages.h"

namespace service {

QString classifyConnectFailure(const std::exception_ptr& failure) {
  if (!failure) return QStringLiteral("unknown");
  try {
    std::rethrow_exception(failure);
  } catch (const ConnectAttemptTimeout&) {
    return QStringLiteral("networkTimeout");
  } catch (...) {
    // Everything else is classified as the boot reports its failures.
    return observability::bootFailureKindName(observability::classifyError(failure, std::nullopt));
  }
}

}  // namespace service
