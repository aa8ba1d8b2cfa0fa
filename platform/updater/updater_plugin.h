#pragma once

#include <QString>

#include <memory>

namespace engine {
class BinaryMessenger;
class EventChannel;
class MethodChannel;
}  // namespace engine

namespace updater {

class SelfUpdater;

// The updater's channels for the application:
//   "zelvaro/updater"         "setFeedURL" {"url": text} -> null, or error "bad_url";
//                             "checkForUpdates" -> null once the check has started
//                             ({"inBackground": bool} is accepted; there is no dialog).
//   "zelvaro/updater/events"  every UpdateEvent as updateEventToVariant gives it.
inline const QString kUpdaterMethodChannel = QStringLiteral("zelvaro/updater");
inline const QString kUpdaterEventChannel = QStringLiteral("zelvaro/updater/events");

class UpdaterPlugin final {
 public:
  // UI thread; both must outlive the plug-in.
  UpdaterPlugin(engine::BinaryMessenger* messenger, SelfUpdater* updater);
  ~UpdaterPlugin();
  UpdaterPlugin(const UpdaterPlugin&) = delete;
  UpdaterPlugin& operator=(const UpdaterPlugin&) = delete;

 private:
  std::unique_ptr<engine::MethodChannel> methods_;
  std::unique_ptr<engine::EventChannel> events_;
};

}  // namespace updater
