#pragma once

#include "platform/engine/engine_export.h"

#include <QApplication>

namespace engine {

// The program's application object. An exception thrown out of an event handler is
// reported to the uncaught-error handler instead of tearing down the event loop.
class ZELVARO_ENGINE_EXPORT EngineApplication final : public QApplication {
  Q_OBJECT

 public:
  EngineApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace engine
