#include "data_framework/controllers/zym_controller_hooks.h"

#include "platform/runtime/debug_print.h"

namespace zym {
namespace {

ZymControllerHooks defaults() {
  ZymControllerHooks hooks;
  hooks.showErrorByString = [](const QString& text) {
    runtime::debugPrint(QStringLiteral("[zym_data] ERROR: ") + text);
  };
  return hooks;
}

}  // namespace

ZymControllerHooks& ZymControllerHooks::current() {
  static ZymControllerHooks hooks = defaults();
  return hooks;
}

void ZymControllerHooks::reset() { current() = defaults(); }

}  // namespace zym
