#pragma once

#include "platform/updater/update_library.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace http {
class HttpClient;
}

namespace updater {

class Restarter;

// What the updater tells its listeners.
struct UpdateEvent {
  enum class Kind {
    error,
    checkingForUpdate,
    updateAvailable,
    updateNotAvailable,
    downloadProgress,
    updateDownloaded,
    beforeQuitForUpdate,
  };
  UpdateEvent() = default;
  explicit UpdateEvent(Kind eventKind) : kind(eventKind) {}

  Kind kind = Kind::error;
  QString message;         // error
  QString version;         // available
  QString displayVersion;  // available; empty when the feed gives none
  qint64 received = 0;     // progress
  qint64 total = 0;        // progress; 0 when unknown
};

// {"type": "error"|"checking-for-update"|"update-available"|"update-not-available"|
//  "download-progress"|"update-downloaded"|"before-quit-for-update", ...}: the event as it
// travels on the updater's event channel.
[[nodiscard]] QVariantMap updateEventToVariant(const UpdateEvent& event);
[[nodiscard]] std::optional<UpdateEvent> updateEventFromVariant(const QVariant& value);

struct SelfUpdaterSettings {
  // The release feed; empty: no checks until setFeedUrl. Only https addresses are read.
  QUrl feedUrl;
  // The Ed25519 key that signs releases, base64. Without a valid key nothing is installed.
  QByteArray publicKeyBase64;
  // The program's folder, replaced as a whole, and the program's file name in it.
  QString installDir;
  QString programName;
  // The running release ("1.4.2" or "1.4.2+57").
  QString installedVersion;
  qint64 maxDownloadBytes = 256LL * 1024 * 1024;
  std::chrono::milliseconds connectTimeout{15000};
  std::chrono::milliseconds receiveTimeout{60000};
  // How often a downloaded update asks again whether it may be installed.
  std::chrono::milliseconds installRetryInterval{60000};
  // Period of the updater's own automatic checks, while they are on.
  std::chrono::milliseconds automaticCheckInterval{std::chrono::hours(24)};
};

// Reads ZELVARO_UPDATE_PUBLIC_KEY into settings for the program in `installDir`.
[[nodiscard]] SelfUpdaterSettings selfUpdaterSettingsFromEnvironment(QString installDir,
                                                                     QString programName,
                                                                     QString installedVersion);

// The file in the install folder that names the release installed there.
inline constexpr char kInstalledReleaseFile[] = ".release-version";

// The program's own auto-update library: reads a release feed over HTTPS, downloads the
// newest release, installs it only when its Ed25519 signature verifies and the
// can-shut-down callback says yes, then restarts the program. Network work runs on the UI
// thread; unpacking, the can-shut-down question and the swap run on the updater's own
// thread. A refused or failed update leaves the installed program as it was.
class SelfUpdater final : public QObject, public UpdateLibrary {
  Q_OBJECT

 public:
  SelfUpdater(SelfUpdaterSettings settings, std::shared_ptr<Restarter> restarter,
              QObject* parent = nullptr);
  ~SelfUpdater() override;

  void setFeedUrl(const QUrl& url);
  [[nodiscard]] QUrl feedUrl() const { return settings_.feedUrl; }

  // One check: feed, download, verification, then an install attempt. Reports through
  // updateEvent only; never throws. A check asked for while one runs joins nothing and
  // returns at once.
  [[nodiscard]] QCoro::Task<> check();

  [[nodiscard]] bool checking() const { return checking_; }
  // True while an install attempt runs on the updater's thread.
  [[nodiscard]] bool installing() const { return installing_.load(); }
  // A verified download waits for permission to be installed.
  [[nodiscard]] bool hasPendingInstall() const { return !pendingArchive_.isEmpty(); }

  // UpdateLibrary (any thread).
  void setAutomaticCheckForUpdates(bool enabled) override;
  [[nodiscard]] bool automaticCheckForUpdates() const override;
  void setCanShutdownCallback(CanShutdownCallback callback) override;

  // Asks again now whether the pending update may be installed.
  void retryInstall();

 signals:
  void updateEvent(const updater::UpdateEvent& event);

 private:
  void report(UpdateEvent event);
  void reportError(const QString& message);
  [[nodiscard]] QCoro::Task<> runCheck();
  void startInstallAttempt();
  void finishInstallAttempt(bool installed, const QString& stagedDir, const QString& error);
  void dropPendingArchive();

  SelfUpdaterSettings settings_;
  // The installed release: the program's own version, or the release last installed into
  // the folder when that is higher (a release whose program reports an older version must
  // not be offered again and again).
  QString installedRelease_;
  std::optional<QByteArray> publicKey_;
  std::shared_ptr<Restarter> restarter_;
  std::unique_ptr<http::HttpClient> client_;
  bool checking_ = false;
  QString pendingArchive_;
  QString pendingVersion_;
  // The pending update unpacked beside the install folder, kept while installing is refused.
  QString stagedDir_;
  QTimer retryTimer_;
  QTimer automaticTimer_;
  std::atomic<bool> automaticChecks_{true};
  std::atomic<bool> installing_{false};
  mutable std::mutex callbackMutex_;
  CanShutdownCallback canShutdown_;
  std::thread worker_;
};

}  // namespace updater

Q_DECLARE_METATYPE(updater::UpdateEvent)
