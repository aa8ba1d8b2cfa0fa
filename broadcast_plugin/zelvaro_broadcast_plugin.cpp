#include "broadcast_plugin/zelvaro_broadcast_plugin.h"

#include "broadcast_plugin/shared_sink_handler.h"

namespace zelvaro_broadcast {

ZelvaroBroadcastPlugin::ZelvaroBroadcastPlugin(
    engine::PluginRegistrar* registrar, std::unique_ptr<engine::MethodChannel> methodChannel,
    std::unique_ptr<engine::EventChannel> telemetryChannel,
    std::unique_ptr<engine::EventChannel> statusChannel)
    : registrar_(registrar),
      methodChannel_(std::move(methodChannel)),
      telemetryChannel_(std::move(telemetryChannel)),
      statusChannel_(std::move(statusChannel)) {
  auto telemetry = std::make_unique<SharedSinkHandler>();
  telemetrySink_ = telemetry.get();
  telemetryChannel_->setStreamHandler(std::move(telemetry));
  auto status = std::make_unique<SharedSinkHandler>();
  statusSink_ = status.get();
  statusChannel_->setStreamHandler(std::move(status));
  methodChannel_->setMethodCallHandler(
      [this](const engine::MethodCall& call, const engine::MethodResult& result) {
        handleMethodCall(call, result);
      });
}

ZelvaroBroadcastPlugin::~ZelvaroBroadcastPlugin() {
  // Channels go in the order status, telemetry, methods.
  statusChannel_.reset();
  telemetryChannel_.reset();
  methodChannel_.reset();
}

void ZelvaroBroadcastPlugin::handleMethodCall(const engine::MethodCall&,
                                              const engine::MethodResult& result) {
  // No broadcasting method is offered yet.
  result.notImplemented();
}

}  // namespace zelvaro_broadcast
