#include "platform/engine/plugin_registrar.h"

#include "platform/engine/binary_messenger.h"

namespace engine {

PluginRegistrar::PluginRegistrar(QString name, BinaryMessenger* messenger,
                                 TextureRegistrar* textures, QWidget* view)
    : name_(std::move(name)), messenger_(messenger), textures_(textures), view_(view) {}

PluginRegistrar::~PluginRegistrar() {
  while (!plugins_.empty()) {
    plugins_.pop_back();
  }
}

void PluginRegistrar::postToUi(std::function<void()> task) const {
  messenger_->postToUi(std::move(task));
}

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
}

}  // namespace engine
