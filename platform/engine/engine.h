#pragma once

#include "platform/engine/engine_export.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/app_context.h"
#include "platform/engine/engine_view.h"

namespace engine {

class BinaryMessenger;
class ChannelBus;
class PluginRegistrar;
class TextureRegistrar;

// Where the engine finds the application. Relative paths are taken from the folder that
// holds the program.
struct EngineProject {
  QString assetsPath;
  QString appLibraryPath;
  QString entrypoint;  // empty: the module's default entry point
  QStringList entrypointArguments;
};

// The symbol of an application module's entry point.
[[nodiscard]] ZELVARO_ENGINE_EXPORT QByteArray entrypointSymbol(const QString& entrypoint);

// Hosts the application: the message bus between platform and application, plug-in
// registrars, textures and the frames of the view. Lives on the UI thread.
class ZELVARO_ENGINE_EXPORT Engine final : public QObject {
  Q_OBJECT

 public:
  using Entry = std::function<void(AppContext*)>;

  // Loads the application module of the project; null (with the reason) when the module or
  // its entry point cannot be found.
  [[nodiscard]] static std::unique_ptr<Engine> create(const EngineProject& project,
                                                      QString* error = nullptr);

  Engine(EngineProject project, Entry entry);
  ~Engine() override;

  [[nodiscard]] const EngineProject& project() const { return project_; }

  // The platform side of the messenger (program and plug-ins).
  [[nodiscard]] BinaryMessenger* messenger() const;
  [[nodiscard]] TextureRegistrar* textureRegistrar() const { return textures_; }
  [[nodiscard]] AppContext* appContext() const { return appContext_; }
  [[nodiscard]] EngineView* view() const { return view_; }

  // The registrar of one plug-in, made on first use; the engine owns it.
  [[nodiscard]] PluginRegistrar* registrarForPlugin(const QString& pluginName);

  // Starts the application in the view: its entry point runs on the event loop, so that
  // plug-ins registered right after this call are there before the application talks.
  void run(EngineView* view);

  // One-shot callback after the next frame has been drawn.
  void setNextFrameCallback(std::function<void()> callback);

  // Draws a frame as soon as the application has a root (and frames are not held back).
  void forceRedraw();

 private:
  friend class AppContext;

  void scheduleFrame();
  void produceFrame();

  EngineProject project_;
  Entry entry_;
  ChannelBus* bus_;
  TextureRegistrar* textures_;
  AppContext* appContext_;
  QPointer<EngineView> view_;
  std::vector<std::unique_ptr<PluginRegistrar>> registrars_;
  std::vector<std::function<void()>> nextFrameCallbacks_;
  bool frameScheduled_ = false;
  bool firstFrameDeferred_ = false;
  bool firstFrameDone_ = false;
  bool hasRoot_ = false;
};

// Owns an engine and its view, as the program's window needs them. Either may be absent
// when the engine could not start.
class ZELVARO_ENGINE_EXPORT EngineViewController final {
 public:
  EngineViewController(int width, int height, const EngineProject& project);
  ~EngineViewController();

  [[nodiscard]] Engine* engine() const { return engine_.get(); }
  [[nodiscard]] EngineView* view() const { return view_; }

 private:
  std::unique_ptr<Engine> engine_;
  QPointer<EngineView> view_;
};

}  // namespace engine
