#include "service/startup_prerequisite.h"

#include "platform/runtime/fire_and_forget.h"

namespace service {
namespace {

QString describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

}  // namespace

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
        onError(error, describe(error));
      } catch (...) {
        // A failing handler must not hold up the start.
      }
    }
  }
  done.complete(true);
}

}  // namespace service
