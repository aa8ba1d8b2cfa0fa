#pragma once

#include "controls/zym_progress_dialog_helper.h"

#include <QCoroTask>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace zym {

// Shows a failure of an action to the user with the shared error display, after the current
// event has been handled (the progress dialog is gone by then).
void showFailureLater(std::exception_ptr failure);

// Runs an action under the modal progress dialog. A failure hides the dialog, is shown to
// the user and is raised again to the caller.
template <typename T>
[[nodiscard]] QCoro::Task<T> zymFutureProgressAndException(std::function<QCoro::Task<T>()> action) {
  ZymProgressDialogHelper progress(true);
  std::exception_ptr failure;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await action();
      progress.hide();
      co_return;
    } else {
      T result = co_await action();
      progress.hide();
      co_return result;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  progress.hide();
  showFailureLater(failure);
  std::rethrow_exception(failure);
}

}  // namespace zym
