#include "controls/zym_future_progress_exception.h"

#include "controls/widgets/zym_error_widget.h"
#include "data_framework/controllers/zym_controller_hooks.h"
#include "data_framework/transport/zym_api_exception.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/fire_and_forget.h"

#include <QCoroTimer>
#include <QTimer>

namespace zym {
namespace {

QCoro::Task<> display(std::exception_ptr failure, bool showFullError) {
  bool isException = false;
  try {
    std::rethrow_exception(failure);
  } catch (const ZymApiException& api) {
    // A failed server call goes to the framework's handler, which start-up may have replaced.
    const auto& handler = ZymControllerHooks::current().showException;
    if (handler && !showFullError) {
      handler(api);
      co_return;
    }
    isException = true;
  } catch (const std::exception&) {
    isException = true;
  } catch (...) {
  }
  QString broken;
  try {
    if (isException) {
      auto shown = ZymErrorWidget::showError(failure, showFullError);
      co_await std::move(shown);
    } else {
      auto shown = ZymErrorWidget::showErrorByString(QStringLiteral("Unknown error"));
      co_await std::move(shown);
    }
  } catch (const std::exception& error) {
    broken = QString::fromUtf8(error.what());
  }
  if (!broken.isEmpty()) {
    runtime::debugPrint(
        QStringLiteral("zymFutureProgressAndException: не удалось показать диалог ошибки: ") +
        broken);
  }
}

}  // namespace

void showFailureLater(std::exception_ptr failure, bool showFullError) {
  QTimer::singleShot(
      0, [failure, showFullError] { runtime::fireAndForget(display(failure, showFullError)); });
}

QCoro::Task<> guardedRunSettle() { co_await QCoro::sleepFor(kGuardedRunSettle); }

}  // namespace zym
