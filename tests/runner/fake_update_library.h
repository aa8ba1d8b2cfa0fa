#pragma once

#include "platform/updater/update_library.h"

#include <vector>

namespace runnertest {

// Records how the program drives the update library.
class FakeUpdateLibrary final : public updater::UpdateLibrary {
 public:
  void setAutomaticCheckForUpdates(bool enabled) override {
    automaticChecks_ = enabled;
    automaticSettings_.push_back(enabled);
  }
  [[nodiscard]] bool automaticCheckForUpdates() const override { return automaticChecks_; }
  void setCanShutdownCallback(CanShutdownCallback callback) override {
    callback_ = std::move(callback);
    ++callbackInstalls_;
  }

  [[nodiscard]] const std::vector<bool>& automaticSettings() const { return automaticSettings_; }
  [[nodiscard]] int callbackInstalls() const { return callbackInstalls_; }
  [[nodiscard]] const CanShutdownCallback& callback() const { return callback_; }

 private:
  bool automaticChecks_ = true;
  std::vector<bool> automaticSettings_;
  CanShutdownCallback callback_;
  int callbackInstalls_ = 0;
};

}  // namespace runnertest
