#include "broadcast_plugin/zelvaro_broadcast_plugin_c_api.h"

#include "broadcast_plugin/zelvaro_broadcast_plugin.h"
#include "platform/engine/event_channel.h"
#include "platform/engine/method_channel.h"

void ZelvaroBroadcastPluginCApiRegisterWithRegistrar(ZelvaroPluginRegistrarRef handle) {
  auto* registrar = engine::PluginRegistrar::fromHandle(handle);
  auto* messenger = registrar->messenger();
  auto methods =
      std::make_unique<engine::MethodChannel>(messenger, zelvaro_broadcast::kMethodsChannel);
  auto telemetry =
      std::make_unique<engine::EventChannel>(messenger, zelvaro_broadcast::kTelemetryChannel);
  auto status =
      std::make_unique<engine::EventChannel>(messenger, zelvaro_broadcast::kStatusChannel);
  registrar->addPlugin(std::make_unique<zelvaro_broadcast::ZelvaroBroadcastPlugin>(
      registrar, std::move(methods), std::move(telemetry), std::move(status)));
}
