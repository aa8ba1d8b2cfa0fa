#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "platform/reactive/completer.h"

namespace service {

// Start-up work started early in the background (the server selection) that later steps
// wait for only where they need its result. Its failure goes to the error handler and never
// blocks the waiters. Started once; never restarted.
class StartupPrerequisite final {
 public:
  // Receives the work's failure and its trace (the failure's text: C++ keeps no stack).
  using ErrorHandler = std::function<void(std::exception_ptr error, const QString& trace)>;
  using Work = std::function<QCoro::Task<>()>;

  explicit StartupPrerequisite(ErrorHandler onError) : onError_(std::move(onError)) {}

  // Runs the work the first time (synchronously up to its first pause) and returns the
  // future of its end; later calls return the same future and run nothing.
  reactive::Completer<bool> start(Work work);
  [[nodiscard]] bool isStarted() const { return done_.has_value(); }

  // Waits for the prerequisite's work (at once when it was never started), then runs fn.
  template <typename Fn>
  static auto afterReady(StartupPrerequisite& prerequisite, Fn fn)
      -> QCoro::Task<typename decltype(fn())::value_type> {
    if (prerequisite.done_) {
      const reactive::Completer<bool> done = *prerequisite.done_;
      co_await done;
    }
    co_return co_await fn();
  }

 private:
  static QCoro::Task<> runWork(Work work, ErrorHandler onError, reactive::Completer<bool> done);

  ErrorHandler onError_;
  std::optional<reactive::Completer<bool>> done_;
};

}  // namespace service
