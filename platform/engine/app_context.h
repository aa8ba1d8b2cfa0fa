#pragma once

#include "platform/engine/engine_export.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

class QWidget;

namespace engine {

class BinaryMessenger;
class Engine;
class TextureRegistrar;

// What the engine offers the application module: its side of the messenger, the textures
// that plug-ins produce, the program's arguments, and the root of the UI with its frames.
class ZELVARO_ENGINE_EXPORT AppContext final : public QObject {
  Q_OBJECT

 public:
  explicit AppContext(Engine* engine);

  [[nodiscard]] BinaryMessenger* messenger() const;
  [[nodiscard]] TextureRegistrar* textures() const;
  [[nodiscard]] const QStringList& arguments() const;

  // Hands the root of the UI to the engine (which owns it from then on) and schedules a frame.
  void runApp(QWidget* root);
  [[nodiscard]] QWidget* root() const;

  void scheduleFrame();

  // Holds frames back until allowFirstFrame: the window stays unshown meanwhile.
  void deferFirstFrame();
  void allowFirstFrame();

  // Schedules a frame and resumes after it has been drawn (also in a hidden window).
  [[nodiscard]] QCoro::Task<> endOfNextFrame();

 signals:
  void frameRendered();

 private:
  Engine* engine_;
};

}  // namespace engine

// The entry point that the application module exports; the engine calls it once on the UI
// thread after the program has registered its plug-ins.
extern "C" {
typedef void (*ZelvaroAppEntry)(engine::AppContext* context);
}
