#include "data_framework/controllers/zym_controller_hooks.h"

#include "platform/runtime/context_slots.h"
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

// The hooks of the current data context, the defaults until replaced.
struct HooksSlot {
  ZymControllerHooks hooks = defaults();
};

}  // namespace

ZymControllerHooks& ZymControllerHooks::current() {
  return runtime::ContextSlots::current().get<HooksSlot>().hooks;
}

}  // namespace zym
