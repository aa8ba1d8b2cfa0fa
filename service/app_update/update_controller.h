#pragma once

#include "platform/reactive/observable.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace engine {
class BinaryMessenger;
class EventChannel;
class EventSubscription;
class MethodChannel;
}  // namespace engine

namespace service::app_update {

enum class UpdateStatus { idle, checking, available, downloading, readyToInstall, error };

// Drives the program's update library from the application: takes the library's own
// automatic checks away (through the program, channel "zelvaro/windows_updater"), points it
// at the release feed, checks once an hour in the background, lets the user check at once,
// mirrors the library's progress for the update chip, and answers the program's question
// whether it may shut down to install now (never while UpdateSafety blocks). UI thread.
class UpdateController final : public QObject {
  Q_OBJECT

 public:
  // Path of the release feed on the feed's base address.
  static constexpr const char* kFeedPath = "/updates/windows/appcast.xml";

  // The release feed on the https base address in ZELVARO_UPDATE_FEED_URL; none when it is
  // unset or not https, which leaves updates off.
  [[nodiscard]] static std::optional<QUrl> feedUrlFromEnvironment();
  [[nodiscard]] static std::optional<QUrl> feedUrlFor(const QString& base);

  // Creates the controller on the first call and starts listening to the library; later
  // calls return the same controller.
  static UpdateController& registerController(
      engine::BinaryMessenger* messenger, std::optional<QUrl> feedUrl = feedUrlFromEnvironment());
  // The registered controller, or null.
  [[nodiscard]] static UpdateController* to();
  // Closes and forgets the registered controller.
  static void resetForTesting();

  ~UpdateController() override;

  reactive::Observable<UpdateStatus> status{UpdateStatus::idle};
  reactive::Observable<QString> availableVersion;
  reactive::Observable<QString> lastError;
  // 0 to 1 while downloading; -1 when the total size is unknown.
  reactive::Observable<double> downloadProgress{0.0};
  reactive::Observable<bool> blocked{false};

  // Starts the scheduled checks once: one check now, then a check every 30 s that runs only
  // when due (3600 s after a good one, 600 s after a failed one).
  [[nodiscard]] QCoro::Task<> ensureStarted();
  [[nodiscard]] QCoro::Task<> checkScheduled();
  // A check the user asked for (profile page).
  [[nodiscard]] QCoro::Task<> checkInteractive();
  // A check from the update chip; also starts the download of an offered release.
  [[nodiscard]] QCoro::Task<> checkNow();

  // The download progress in whole percent; none unless some progress is known.
  [[nodiscard]] std::optional<int> downloadPercent() const;

  // Releases the channel handler, the timers and the event listening.
  void onClose();

  // An event of the library as it arrives on its event channel.
  void handleLibraryEvent(const QVariant& event);

  [[nodiscard]] bool updatesEnabled() const { return feedUrl_.has_value(); }
  [[nodiscard]] std::optional<QDateTime> nextCheckAt() const { return nextCheckAt_; }
  [[nodiscard]] bool started() const { return started_; }
  [[nodiscard]] bool windowsPrepared() const { return windowsPrepared_; }
  void setClockForTesting(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
  // Shows the refusal; by default as a snack bar.
  void setRefusalPresenterForTesting(std::function<void(const QString&)> presenter) {
    presentRefusal_ = std::move(presenter);
  }

 signals:
  void preparationEnded();

 private:
  UpdateController(engine::BinaryMessenger* messenger, std::optional<QUrl> feedUrl);

  void startListening();
  [[nodiscard]] QCoro::Task<> prepareWindowsUpdater();
  [[nodiscard]] QCoro::Task<> runPreparation();
  [[nodiscard]] QCoro::Task<> checkByUser(bool fromChip);
  [[nodiscard]] QCoro::Task<> askLibraryToCheck(bool inBackground);
  [[nodiscard]] QDateTime now() const;

  engine::BinaryMessenger* messenger_;
  std::optional<QUrl> feedUrl_;
  std::unique_ptr<engine::MethodChannel> handshake_;
  std::unique_ptr<engine::MethodChannel> library_;
  std::unique_ptr<engine::EventChannel> eventChannel_;
  std::unique_ptr<engine::EventSubscription> events_;
  QTimer scheduleTimer_;
  QTimer safetyTimer_;
  std::optional<QDateTime> nextCheckAt_;
  bool windowsPrepared_ = false;
  bool preparing_ = false;
  bool preparationFailed_ = false;
  bool checking_ = false;
  bool handlerInstalled_ = false;
  bool registered_ = false;
  bool started_ = false;
  std::function<QDateTime()> clock_;
  std::function<void(const QString&)> presentRefusal_;
};

}  // namespace service::app_update
