#include "platform/engine/engine_application.h"

#include "platform/runtime/uncaught_errors.h"

namespace engine {

EngineApplication::EngineApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool EngineApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    runtime::reportUncaughtError(runtime::ErrorOrigin::Dispatcher, std::current_exception());
    return false;
  }
}

}  // namespace engine
