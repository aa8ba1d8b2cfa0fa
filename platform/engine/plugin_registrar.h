#pragma once

#include "platform/engine/engine_export.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

// The handle that a plug-in library's exported registration function receives:
//   extern "C" void <Name>RegisterWithRegistrar(ZelvaroPluginRegistrarRef registrar);
extern "C" {
typedef struct ZelvaroPluginRegistrar* ZelvaroPluginRegistrarRef;
}

namespace engine {

class BinaryMessenger;
class TextureRegistrar;

// The base of every plug-in object; the registrar owns it until the engine shuts down.
class ZELVARO_ENGINE_EXPORT Plugin {
 public:
  virtual ~Plugin() = default;
};

// What the engine hands one plug-in: the platform side of the messenger, the texture
// registry, the view (absent when the engine runs without one) and ownership of the plug-in.
class ZELVARO_ENGINE_EXPORT PluginRegistrar final {
 public:
  PluginRegistrar(QString name, BinaryMessenger* messenger, TextureRegistrar* textures,
                  QWidget* view);
  ~PluginRegistrar();
  PluginRegistrar(const PluginRegistrar&) = delete;
  PluginRegistrar& operator=(const PluginRegistrar&) = delete;

  [[nodiscard]] const QString& name() const { return name_; }
  [[nodiscard]] BinaryMessenger* messenger() const { return messenger_; }
  [[nodiscard]] TextureRegistrar* textureRegistrar() const { return textures_; }
  [[nodiscard]] QWidget* view() const { return view_; }

  // Runs a task on the UI thread later; callable from any thread. Background threads of a
  // plug-in reach the application only this way.
  void postToUi(std::function<void()> task) const;

  // Takes ownership; plug-ins are destroyed in reverse order when the registrar goes.
  void addPlugin(std::unique_ptr<Plugin> plugin);

  [[nodiscard]] ZelvaroPluginRegistrarRef handle() {
    return reinterpret_cast<ZelvaroPluginRegistrarRef>(this);
  }
  [[nodiscard]] static PluginRegistrar* fromHandle(ZelvaroPluginRegistrarRef handle) {
    return reinterpret_cast<PluginRegistrar*>(handle);
  }

 private:
  QString name_;
  BinaryMessenger* messenger_;
  TextureRegistrar* textures_;
  QWidget* view_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
};

}  // namespace engine
