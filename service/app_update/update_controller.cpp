#include "service/app_update/update_controller.h"

#include "platform/runtime/debug_print.h"

namespace service::app_update {

void UpdateController::registerController() {
  static bool told = false;
  if (told) return;
  told = true;
  runtime::debugPrint(
      QStringLiteral("[UpdateController] no update library in this build: updates are off"));
}

}  // namespace service::app_update
