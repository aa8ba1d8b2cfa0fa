#pragma once

#include "platform/engine/engine.h"
#include "runner/runner_window.h"
#include "runner/update_handshake.h"

#include <memory>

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

  engine::EngineProject project_;
  UpdateHandshake updateHandshake_;
  std::unique_ptr<engine::EngineViewController> controller_;
};

}  // namespace runner
