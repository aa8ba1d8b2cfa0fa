#pragma once

#include "controls/widgets/zym_exception_handler.h"
#include "controls/zym_progress_dialog_helper.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace zym {

struct ZymGuardedRunOptions final {
  // The place to show the progress over first (the active navigator otherwise).
  QPointer<QWidget> context = nullptr;
  std::chrono::milliseconds delay{0};
  // Consulted in order; the first that matches takes the failure.
  ExceptionHandlers exceptionHandlers = {};
  bool showFullError = false;
  bool showProgress = true;
  QString text = {};
};

// Shows a failure of an action with the error display once the current event has been
// handled (the progress is gone by then): an exception with its title and text, anything
// else by its text.
void showFailureLater(std::exception_ptr failure, bool showFullError = false);

// The pause after the progress closes, before the run completes.
inline constexpr std::chrono::milliseconds kGuardedRunSettle{100};

// Waits `kGuardedRunSettle` (tests may shorten it).
[[nodiscard]] QCoro::Task<> guardedRunSettle();

// Runs an action under the modal progress dialog. A failure goes to the first handler that
// matches it (and is consumed), else it is shown to the user and raised again to the caller.
// The progress is closed on every path.
template <typename T>
[[nodiscard]] QCoro::Task<T> zymFutureProgressAndException(std::function<QCoro::Task<T>()> action,
                                                           ZymGuardedRunOptions options = {}) {
  ZymProgressDialogHelper progress(options.showProgress, options.text);
  std::exception_ptr failure;
  try {
    if constexpr (std::is_void_v<T>) {
      auto running = action();
      co_await std::move(running);
      progress.hide();
      if (options.showProgress) {
        auto settle = guardedRunSettle();
        co_await std::move(settle);
      }
      co_return;
    } else {
      auto running = action();
      T result = co_await std::move(running);
      progress.hide();
      if (options.showProgress) {
        auto settle = guardedRunSettle();
        co_await std::move(settle);
      }
      co_return result;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  const ExceptionHandlerBase* handler = nullptr;
  for (const auto& candidate : options.exceptionHandlers) {
    if (candidate && candidate->match(failure)) {
      handler = candidate.get();
      break;
    }
  }
  if (handler) {
    // A failing handler hides the progress (the helper does on leaving) and passes its own
    // failure on, without an error dialog.
    auto handled = handler->onEx(failure);
    co_await std::move(handled);
    progress.hide();
    if (options.showProgress) {
      auto settle = guardedRunSettle();
      co_await std::move(settle);
    }
    if constexpr (std::is_void_v<T>) {
      co_return;
    } else {
      co_return T{};
    }
  }
  progress.hide();
  if (options.showProgress) {
    auto settle = guardedRunSettle();
    co_await std::move(settle);
  }
  showFailureLater(failure, options.showFullError);
  std::rethrow_exception(failure);
}

}  // namespace zym
