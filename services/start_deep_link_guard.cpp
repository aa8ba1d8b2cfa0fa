#include "services/start_deep_link_guard.h"

#include "platform/runtime/errors.h"

namespace services::start_deep_link_guard {

QCoro::Task<bool> guardStartDeepLink(std::function<QCoro::Task<bool>()> check,
                                     ErrorHandler onError) {
  std::exception_ptr failure;
  try {
    if (!check) co_return false;
    auto checking = check();
    co_return co_await std::move(checking);
  } catch (...) {
    failure = std::current_exception();
  }
  if (onError) {
    onError(failure, QStringLiteral("  thrown as ") + runtime::exceptionTypeName(failure));
  }
  co_return false;
}

}  // namespace services::start_deep_link_guard
