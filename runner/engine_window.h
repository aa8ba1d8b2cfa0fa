#pragma once

#include "platform/engine/engine.h"
#include "runner/runner_window.h"
#include "runner/update_handshake.h"

#include <memory>

namespace updater {
class SelfUpdater;
class UpdaterPlugin;
}  // namespace updater

namespace runner {

// The window that hosts the engine and with it the application.
class EngineWindow final : public RunnerWindow {
  Q_OBJECT

 public:
  explicit EngineWindow(engine::EngineProject project);
  ~EngineWindow() override;

  // The running engine; null before a successful open and after closing.
  [[nodiscard]] engine::Engine* engine() const;

 protected:
  bool onOpened() override;
  void onClosing() override;
  bool event(QEvent* event) override;

 private:
  void releaseEngine();
  void openSelfUpdater(engine::BinaryMessenger* messenger);

  engine::EngineProject project_;
  UpdateHandshake updateHandshake_;
  // The program's own update library, when no other one was loaded before the window opened.
  std::unique_ptr<updater::SelfUpdater> selfUpdater_;
  std::unique_ptr<updater::UpdaterPlugin> updaterPlugin_;
  std::unique_ptr<engine::EngineViewController> controller_;
};

}  // namespace runner
