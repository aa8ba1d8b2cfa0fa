#include "platform/runtime/fire_and_forget.h"

#include "platform/runtime/uncaught_errors.h"

namespace runtime {
namespace {

[[nodiscard]] QCoro::Task<> guarded(QCoro::Task<> task) {
  try {
    co_await std::move(task);
  } catch (...) {
    reportUncaughtError(ErrorOrigin::Zone, std::current_exception());
  }
}

}  // namespace

void fireAndForget(QCoro::Task<> task) {
  // The guarded coroutine starts at once and lives on in its own frame until it finishes.
  auto running = guarded(std::move(task));
  Q_UNUSED(running);
}

}  // namespace runtime
