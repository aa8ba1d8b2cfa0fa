#pragma once

namespace service::app_update {

class UpdateController final {
 public:
  UpdateController() = delete;

  // Registers the controller with the update library; without the library it does nothing
  // but say so once.
  static void registerController();
};

}  // namespace service::app_update
