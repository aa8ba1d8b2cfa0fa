#include "model/data_controller/push_service.h"

#include "platform/runtime/debug_print.h"

namespace model {

PushCore::~PushCore() = default;

ZymPushNotificationService& ZymPushNotificationService::instance() {
  static ZymPushNotificationService service;
  return service;
}

QCoro::Task<bool> ZymPushNotificationService::initialize() {
  const auto core = core_;
  if (!core) {
    runtime::debugPrint(
        QStringLiteral("[push] no push core on this platform; continuing without it"));
    co_return false;
  }
  try {
    co_await core->start(kStartTimeout);
  } catch (const PushCoreTimeout&) {
    runtime::debugPrint(QStringLiteral(
        "[push] the push core timed out after 5 s; the application continues without it"));
    co_return false;
  } catch (const std::exception& error) {
    runtime::debugPrint(QStringLiteral("[push] the push core failed to start: ") +
                        QString::fromUtf8(error.what()));
    co_return false;
  }
  try {
    co_await core->takeAnalytics();
  } catch (const std::exception& error) {
    runtime::debugPrint(QStringLiteral("[push] no analytics instance: ") +
                        QString::fromUtf8(error.what()));
  }
  co_return true;
}

}  // namespace model
