// The one exported function of the application module.
#include "main/app_main.h"
#include "platform/engine/app_context.h"
#include "platform/runtime/fire_and_forget.h"

extern "C" Q_DECL_EXPORT void zelvaro_app_main(engine::AppContext* context) {
  runtime::fireAndForget(zelvaro_main::appMain(context));
}
