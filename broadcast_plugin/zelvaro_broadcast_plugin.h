#pragma once

#include "platform/engine/event_channel.h"
#include "platform/engine/method_channel.h"
#include "platform/engine/plugin_registrar.h"

#include <memory>

namespace zelvaro_broadcast {

inline const QString kMethodsChannel = QStringLiteral("zelvaro_broadcast/methods");
inline const QString kStatusChannel = QStringLiteral("zelvaro_broadcast/status");
inline const QString kTelemetryChannel = QStringLiteral("zelvaro_broadcast/telemetry");

class SharedSinkHandler;

// The broadcast plug-in: owns its channels and answers the application's calls.
class ZelvaroBroadcastPlugin final : public engine::Plugin {
 public:
  ZelvaroBroadcastPlugin(engine::PluginRegistrar* registrar,
                         std::unique_ptr<engine::MethodChannel> methodChannel,
                         std::unique_ptr<engine::EventChannel> telemetryChannel,
                         std::unique_ptr<engine::EventChannel> statusChannel);
  ~ZelvaroBroadcastPlugin() override;

 private:
  void handleMethodCall(const engine::MethodCall& call, const engine::MethodResult& result);

  engine::PluginRegistrar* registrar_;
  std::unique_ptr<engine::MethodChannel> methodChannel_;
  std::unique_ptr<engine::EventChannel> telemetryChannel_;
  std::unique_ptr<engine::EventChannel> statusChannel_;
  SharedSinkHandler* telemetrySink_ = nullptr;  // owned by its channel
  SharedSinkHandler* statusSink_ = nullptr;     // owned by its channel
};

}  // namespace zelvaro_broadcast
