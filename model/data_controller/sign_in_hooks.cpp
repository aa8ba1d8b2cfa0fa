#include "model/data_controller/sign_in_hooks.h"

namespace model {

SignInHooks& SignInHooks::installed() {
  static SignInHooks hooks;
  return hooks;
}

}  // namespace model
