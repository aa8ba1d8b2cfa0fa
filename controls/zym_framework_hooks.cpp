#include "controls/zym_framework_hooks.h"

#include "controls/widgets/zym_error_widget.h"
#include "controls/widgets/zym_progress_dialog.h"
#include "controls/zym_simple_dialog.h"
#include "data_framework/controllers/zym_controller_hooks.h"
#include "data_framework/provider/zym_data_provider.h"
#include "platform/runtime/context_slots.h"
#include "platform/runtime/fire_and_forget.h"

namespace zym {
namespace {

struct InstalledFlag {
  bool installed = false;
};

}  // namespace

void installZymControlsHooks() {
  bool& installed = runtime::ContextSlots::current().get<InstalledFlag>().installed;
  if (installed) return;
  installed = true;
  ZymControllerHooks& hooks = ZymControllerHooks::current();
  if (!hooks.showException) {
    hooks.showException = [](const ZymApiException& failure) {
      runtime::fireAndForget(ZymErrorWidget::showError(std::make_exception_ptr(failure), false));
    };
  }
  if (!hooks.saveOrCancelDialog) {
    hooks.saveOrCancelDialog = [](QPointer<QWidget> context) {
      return ZymDialogSaveOrCancel::saveOrCancel(std::move(context));
    };
  }
  // The framework's defaults of the two text handlers only log: the error dialog replaces
  // them on this first installation.
  hooks.showErrorByString = [](const QString& text) {
    runtime::fireAndForget(ZymErrorWidget::showErrorByString(text));
  };
  ZymDataProvider::showError() = [](QString text) -> QCoro::Task<> {
    auto shown = ZymErrorWidget::showErrorByString(std::move(text));
    co_await std::move(shown);
  };
  installZymProgressPresenter();
}

}  // namespace zym
