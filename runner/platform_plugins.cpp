#include "runner/platform_plugins.h"

#include "broadcast_plugin/zelvaro_broadcast_plugin_c_api.h"
#include "platform/engine/engine.h"
#include "platform/engine/plugin_registrar.h"

#include <array>

namespace runner {
namespace {

struct PluginRegistration {
  const char* name;
  void (*registerWithRegistrar)(ZelvaroPluginRegistrarRef registrar);
};

// Only plug-ins that live in their own library are registered here; deep links, file dialogs,
// clipboard, printing, sharing and the other platform services are Qt facilities that `app`
// uses directly.
const std::array<PluginRegistration, 1> kPlatformPlugins{{
    {ZELVARO_BROADCAST_PLUGIN_NAME, &ZelvaroBroadcastPluginCApiRegisterWithRegistrar},
}};

}  // namespace

void registerPlatformPlugins(engine::Engine* engine) {
  for (const auto& plugin : kPlatformPlugins) {
    plugin.registerWithRegistrar(
        engine->registrarForPlugin(QString::fromLatin1(plugin.name))->handle());
  }
}

}  // namespace runner
