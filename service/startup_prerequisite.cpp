#include "service/startup_prerequisite.h"

#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"

namespace service {
reactive::Completer<bool> StartupPrerequisite::start(Work work) {
  if (done_) {
    return *done_;
  }
  done_ = reactive::Completer<bool>();
  runtime::fireAndForget(runWork(std::move(work), onError_, *done_));
  return *done_;
}

QCoro::Task<> StartupPrerequisite::runWork(Work work, ErrorHandler onError,
                                           reactive::Completer<bool> done) {
  try {
    co_await work();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (onError) {
      try {
        onError(error, runtime::exceptionMessage(error));
      } catch (...) {
        // A failing handler must not hold up the start.
      }
    }
  }
  done.complete(true);
}

}  // namespace service
