#include "runner/engine_window.h"

#include "platform/runtime/app_version.h"
#include "platform/updater/self_updater.h"
#include "platform/updater/update_installer.h"
#include "platform/updater/updater_plugin.h"
#include "runner/boot_smoke_mode.h"
#include "runner/platform_plugins.h"

#include <QCoreApplication>
#include <QFileInfo>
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
  openSelfUpdater(engine->messenger());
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
  updaterPlugin_.reset();
  if (selfUpdater_ && updater::loadedUpdateLibrary() == selfUpdater_.get()) {
    updater::setLoadedUpdateLibrary(nullptr);
  }
  selfUpdater_.reset();
  controller_.reset();
}

void EngineWindow::openSelfUpdater(engine::BinaryMessenger* messenger) {
  if (updater::loadedUpdateLibrary()) {
    return;
  }
  // The program's folder is what an update replaces; the program inside it is started again.
  auto settings = updater::selfUpdaterSettingsFromEnvironment(
      QCoreApplication::applicationDirPath(),
      QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
      QString::fromLatin1(runtime::kAppVersionText));
  selfUpdater_ = std::make_unique<updater::SelfUpdater>(
      std::move(settings), std::make_shared<updater::ProcessRestarter>());
  updater::setLoadedUpdateLibrary(selfUpdater_.get());
  updaterPlugin_ = std::make_unique<updater::UpdaterPlugin>(messenger, selfUpdater_.get());
}

}  // namespace runner
