#include "model/data_controller/startup_hooks.h"

namespace model {

StartupHooks& StartupHooks::installed() {
  static StartupHooks hooks;
  return hooks;
}

}  // namespace model
