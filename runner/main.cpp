#include "runner/engine_window.h"

#include "platform/engine/engine_application.h"
#include "platform/updater/update_installer.h"
#include "runner/command_line_arguments.h"

#include <QPoint>
#include <QSize>

int main(int argc, char** argv) {
  // Attaching to a parent console and initialising COM are Windows matters; Linux needs neither.

  // Started again after an update: the old program first lets go of its instance slot.
  updater::waitForPredecessor();

  // Before the application object, which removes the arguments Qt understands.
  QStringList arguments = runner::commandLineArguments(argc, argv);

  engine::EngineApplication app(argc, argv);

  // Relative to the program's folder.
  engine::EngineProject project;
  project.assetsPath = QStringLiteral("data/assets");
  project.appLibraryPath = QStringLiteral("data/app.so");
  project.entrypointArguments = std::move(arguments);

  runner::EngineWindow window(project);
  if (!window.open(QStringLiteral("marnetto_app"), QPoint(10, 10), QSize(1280, 720))) {
    return 1;
  }
  window.setExitOnClose(true);

  return app.exec();
}
