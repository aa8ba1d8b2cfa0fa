#include "platform/updater/updater_plugin.h"
#include "platform/runtime/fire_and_forget.h"

#include "platform/engine/event_channel.h"
#include "platform/engine/method_channel.h"
#include "platform/updater/self_updater.h"

#include <QPointer>

namespace updater {
namespace {

class UpdateEventStream final : public engine::StreamHandler {
 public:
  explicit UpdateEventStream(SelfUpdater* updater) : updater_(updater) {}
  ~UpdateEventStream() override { QObject::disconnect(connection_); }

  std::optional<engine::StreamError> onListen(const QVariant&,
                                              std::unique_ptr<engine::EventSink> sink) override {
    QObject::disconnect(connection_);
    sink_ = std::shared_ptr<engine::EventSink>(std::move(sink));
    connection_ = QObject::connect(
        updater_, &SelfUpdater::updateEvent, updater_,
        [sink = sink_](const UpdateEvent& event) { sink->success(updateEventToVariant(event)); });
    return std::nullopt;
  }

  std::optional<engine::StreamError> onCancel(const QVariant&) override {
    QObject::disconnect(connection_);
    sink_.reset();
    return std::nullopt;
  }

 private:
  SelfUpdater* updater_;
  std::shared_ptr<engine::EventSink> sink_;
  QMetaObject::Connection connection_;
};

}  // namespace

UpdaterPlugin::UpdaterPlugin(engine::BinaryMessenger* messenger, SelfUpdater* updater)
    : methods_(std::make_unique<engine::MethodChannel>(messenger, kUpdaterMethodChannel)),
      events_(std::make_unique<engine::EventChannel>(messenger, kUpdaterEventChannel)) {
  QPointer<SelfUpdater> target(updater);
  methods_->setMethodCallHandler(
      [target](const engine::MethodCall& call, const engine::MethodResult& result) {
        if (!target) {
          result.error(QStringLiteral("unavailable"));
          return;
        }
        if (call.method == QLatin1String("setFeedURL")) {
          const QUrl url(call.arguments.toMap().value(QStringLiteral("url")).toString(),
                         QUrl::StrictMode);
          if (!url.isValid() || url.scheme() != QLatin1String("https")) {
            result.error(QStringLiteral("bad_url"), QStringLiteral("an https address is needed"));
            return;
          }
          target->setFeedUrl(url);
          result.success();
        } else if (call.method == QLatin1String("checkForUpdates")) {
          runtime::fireAndForget(target->check());
          result.success();
        } else {
          result.notImplemented();
        }
      });
  events_->setStreamHandler(std::make_unique<UpdateEventStream>(updater));
}

UpdaterPlugin::~UpdaterPlugin() = default;

}  // namespace updater
