#include "runner/engine_window.h"

#include "runner/boot_smoke_mode.h"
#include "runner/platform_plugins.h"

#include <QPointer>

namespace runner {

EngineWindow::EngineWindow(engine::EngineProject project) : project_(std::move(project)) {}

EngineWindow::~EngineWindow() {
  // The engine's view is a child of this window: the engine has to go before ~QWidget.
  onClosing();
}

engine::Engine* EngineWindow::engine() const {
  return controller_ ? controller_->engine() : nullptr;
}

bool EngineWindow::onOpened() {
  if (!RunnerWindow::onOpened()) {
    return false;
  }
  releaseEngine();
  controller_ = std::make_unique<engine::EngineViewController>(width(), height(), project_);
  auto* engine = controller_->engine();
  if (!engine || !controller_->view()) {
    return false;
  }
  // Before anything talks to the engine: the application expects its plug-ins at start.
  registerPlatformPlugins(engine);
  updateHandshake_.registerWith(engine->messenger(), this);
  attachContent(controller_->view());

  const bool smokeMode = bootSmokeModeRequested();
  QPointer<EngineWindow> window(this);
  engine->setNextFrameCallback([window, smokeMode] {
    // The boot smoke test runs hidden from start to end.
    if (window && !smokeMode) {
      window->showNormal();
    }
  });
  engine->forceRedraw();
  return true;
}

void EngineWindow::onClosing() { releaseEngine(); }

bool EngineWindow::event(QEvent* event) {
  if (updateHandshake_.handleEvent(event)) {
    return true;
  }
  return RunnerWindow::event(event);
}

void EngineWindow::releaseEngine() {
  // The channel lives on the engine's messenger, so the hand-shake closes first. Releasing
  // the controller shuts the application and its plug-ins down.
  updateHandshake_.close();
  controller_.reset();
}

}  // namespace runner
