#include "platform/updater/self_updater.h"
#include "platform/runtime/fire_and_forget.h"

#include "platform/http/http_client.h"
#include "platform/runtime/debug_print.h"
#include "platform/updater/appcast.h"
#include "platform/updater/release_version.h"
#include "platform/updater/update_installer.h"
#include "platform/updater/update_signature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

namespace updater {
namespace {

struct KindName {
  UpdateEvent::Kind kind;
  const char* name;
};

constexpr KindName kKindNames[] = {
    {UpdateEvent::Kind::error, "error"},
    {UpdateEvent::Kind::checkingForUpdate, "checking-for-update"},
    {UpdateEvent::Kind::updateAvailable, "update-available"},
    {UpdateEvent::Kind::updateNotAvailable, "update-not-available"},
    {UpdateEvent::Kind::downloadProgress, "download-progress"},
    {UpdateEvent::Kind::updateDownloaded, "update-downloaded"},
    {UpdateEvent::Kind::beforeQuitForUpdate, "before-quit-for-update"},
};

bool isHttps(const QUrl& url) {
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

}  // namespace

QVariantMap updateEventToVariant(const UpdateEvent& event) {
  QVariantMap map;
  for (const auto& [kind, name] : kKindNames) {
    if (kind == event.kind) map.insert(QStringLiteral("type"), QString::fromLatin1(name));
  }
  switch (event.kind) {
    case UpdateEvent::Kind::error:
      map.insert(QStringLiteral("message"), event.message);
      break;
    case UpdateEvent::Kind::updateAvailable:
      map.insert(QStringLiteral("version"), event.version);
      map.insert(QStringLiteral("displayVersion"), event.displayVersion);
      break;
    case UpdateEvent::Kind::downloadProgress:
      map.insert(QStringLiteral("received"), event.received);
      map.insert(QStringLiteral("total"), event.total);
      break;
    default:
      break;
  }
  return map;
}

std::optional<UpdateEvent> updateEventFromVariant(const QVariant& value) {
  const QVariantMap map = value.toMap();
  const QString type = map.value(QStringLiteral("type")).toString();
  for (const auto& [kind, name] : kKindNames) {
    if (type != QLatin1String(name)) continue;
    UpdateEvent event;
    event.kind = kind;
    event.message = map.value(QStringLiteral("message")).toString();
    event.version = map.value(QStringLiteral("version")).toString();
    event.displayVersion = map.value(QStringLiteral("displayVersion")).toString();
    event.received = std::max<qint64>(0, map.value(QStringLiteral("received")).toLongLong());
    event.total = std::max<qint64>(0, map.value(QStringLiteral("total")).toLongLong());
    return event;
  }
  return std::nullopt;
}

SelfUpdaterSettings selfUpdaterSettingsFromEnvironment(QString installDir, QString programName,
                                                       QString installedVersion) {
  SelfUpdaterSettings settings;
  settings.publicKeyBase64 = qgetenv("ZELVARO_UPDATE_PUBLIC_KEY").trimmed();
  settings.installDir = std::move(installDir);
  settings.programName = std::move(programName);
  settings.installedVersion = std::move(installedVersion);
  return settings;
}

SelfUpdater::SelfUpdater(SelfUpdaterSettings settings, std::shared_ptr<Restarter> restarter,
                         QObject* parent)
    : QObject(parent),
      settings_(std::move(settings)),
      publicKey_(decodeUpdatePublicKey(settings_.publicKeyBase64)),
      restarter_(std::move(restarter)),
      client_(std::make_unique<http::HttpClient>(http::HttpClientOptions{
          settings_.connectTimeout, settings_.receiveTimeout, std::nullopt})) {
  qRegisterMetaType<updater::UpdateEvent>();
  installedRelease_ = settings_.installedVersion.section(QLatin1Char('+'), 0, 0);
  QFile marker(QDir(settings_.installDir).filePath(QString::fromLatin1(kInstalledReleaseFile)));
  if (marker.open(QIODevice::ReadOnly)) {
    const QString installed = QString::fromUtf8(marker.read(64)).trimmed();
    if (compareReleaseVersions(installed, installedRelease_).value_or(0) > 0) {
      runtime::debugPrint(QStringLiteral("[updater] the program reports %1, but release %2 is "
                                         "installed: releases up to %2 are not offered")
                              .arg(installedRelease_, installed));
      installedRelease_ = installed;
    }
  }
  retryTimer_.setSingleShot(true);
  connect(&retryTimer_, &QTimer::timeout, this, &SelfUpdater::retryInstall);
  connect(&automaticTimer_, &QTimer::timeout, this, [this] {
    if (!settings_.feedUrl.isEmpty()) {
      runtime::fireAndForget(check());
    }
  });
  automaticTimer_.start(settings_.automaticCheckInterval);
}

SelfUpdater::~SelfUpdater() {
  if (worker_.joinable()) worker_.join();
  client_->close();
  dropPendingArchive();
}

void SelfUpdater::setFeedUrl(const QUrl& url) { settings_.feedUrl = url; }

void SelfUpdater::setAutomaticCheckForUpdates(bool enabled) {
  automaticChecks_.store(enabled);
  QMetaObject::invokeMethod(this, [this] {
    if (automaticChecks_.load()) {
      if (!automaticTimer_.isActive()) automaticTimer_.start(settings_.automaticCheckInterval);
    } else {
      automaticTimer_.stop();
    }
  });
}

bool SelfUpdater::automaticCheckForUpdates() const { return automaticChecks_.load(); }

void SelfUpdater::setCanShutdownCallback(CanShutdownCallback callback) {
  std::lock_guard lock(callbackMutex_);
  canShutdown_ = std::move(callback);
}

void SelfUpdater::report(UpdateEvent event) { emit updateEvent(event); }

void SelfUpdater::reportError(const QString& message) {
  UpdateEvent event;
  event.kind = UpdateEvent::Kind::error;
  event.message = message;
  report(std::move(event));
}

QCoro::Task<> SelfUpdater::check() {
  if (checking_ || installing_.load()) {
    co_return;
  }
  checking_ = true;
  try {
    auto run = runCheck();
    co_await std::move(run);
  } catch (const std::exception& error) {
    reportError(QString::fromUtf8(error.what()));
  }
  checking_ = false;
}

QCoro::Task<> SelfUpdater::runCheck() {
  if (!isHttps(settings_.feedUrl)) {
    reportError(QStringLiteral("no https release feed is set"));
    co_return;
  }
  report(UpdateEvent(UpdateEvent::Kind::checkingForUpdate));

  http::HttpRequest feedRequest;
  feedRequest.url = settings_.feedUrl;
  feedRequest.contentType.clear();
  feedRequest.maxResponseBytes = kMaxAppcastBytes;
  feedRequest.rawResponse = true;
  QByteArray feed;
  try {
    auto fetch = client_->send(std::move(feedRequest));
    feed = (co_await std::move(fetch)).body;
  } catch (const http::HttpFailure& failure) {
    reportError(QStringLiteral("the release feed could not be read: ") + failure.message());
    co_return;
  }
  std::optional<AppcastItem> update;
  try {
    update = newestUpdate(parseAppcast(feed), installedRelease_);
  } catch (const AppcastError& error) {
    reportError(QString::fromUtf8(error.what()));
    co_return;
  }
  if (!update) {
    report(UpdateEvent(UpdateEvent::Kind::updateNotAvailable));
    co_return;
  }
  UpdateEvent available(UpdateEvent::Kind::updateAvailable);
  available.version = update->version;
  available.displayVersion = update->displayVersion;
  report(available);

  if (!pendingArchive_.isEmpty() && pendingVersion_ == update->version) {
    startInstallAttempt();
    co_return;
  }
  dropPendingArchive();
  if (!publicKey_) {
    reportError(QStringLiteral("no valid update key is set: the update is not installed"));
    co_return;
  }
  if (update->signature.isEmpty()) {
    reportError(QStringLiteral("the update is not signed: refused"));
    co_return;
  }
  if (!isHttps(update->url)) {
    reportError(QStringLiteral("the update is not offered over https: refused"));
    co_return;
  }
  if (update->length && *update->length > settings_.maxDownloadBytes) {
    reportError(QStringLiteral("the update is larger than allowed: refused"));
    co_return;
  }

  http::HttpRequest download;
  download.url = update->url;
  download.contentType.clear();
  download.maxResponseBytes = update->length.value_or(settings_.maxDownloadBytes);
  download.rawResponse = true;
  download.onReceiveProgress = [this](qint64 received, qint64 total) {
    UpdateEvent progress(UpdateEvent::Kind::downloadProgress);
    progress.received = received;
    progress.total = total;
    report(progress);
  };
  QByteArray archive;
  try {
    auto fetch = client_->send(std::move(download));
    archive = (co_await std::move(fetch)).body;
  } catch (const http::HttpFailure& failure) {
    reportError(QStringLiteral("the update could not be downloaded: ") + failure.message());
    co_return;
  }
  if (update->length && archive.size() != *update->length) {
    reportError(QStringLiteral("the update download is incomplete: refused"));
    co_return;
  }
  if (!verifyUpdateSignature(archive, update->signature, *publicKey_)) {
    reportError(QStringLiteral("the update's signature does not verify: refused"));
    co_return;
  }

  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zelvaro-update-XXXXXX.tar.gz"));
  if (!file.open() || file.write(archive) != archive.size() || !file.flush()) {
    reportError(QStringLiteral("the update could not be stored"));
    co_return;
  }
  file.setAutoRemove(false);
  pendingArchive_ = file.fileName();
  pendingVersion_ = update->version;
  UpdateEvent downloaded(UpdateEvent::Kind::updateDownloaded);
  downloaded.version = update->version;
  report(downloaded);
  startInstallAttempt();
}

void SelfUpdater::retryInstall() { startInstallAttempt(); }

void SelfUpdater::startInstallAttempt() {
  if (installing_.load() || pendingArchive_.isEmpty()) {
    return;
  }
  if (worker_.joinable()) worker_.join();
  retryTimer_.stop();
  installing_.store(true);
  CanShutdownCallback ask;
  {
    std::lock_guard lock(callbackMutex_);
    ask = canShutdown_;
  }
  const UpdateInstaller installer(settings_.installDir, settings_.programName);
  worker_ = std::thread([this, installer, archive = pendingArchive_, staged = stagedDir_,
                         version = pendingVersion_, ask = std::move(ask)]() mutable {
    bool installed = false;
    QString error;
    try {
      if (staged.isEmpty() || !QFileInfo(staged).isDir()) {
        staged = installer.stage(archive);
        QFile marker(QDir(staged).filePath(QString::fromLatin1(kInstalledReleaseFile)));
        if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            marker.write(version.toUtf8()) < 0) {
          throw UpdateInstallError("the update's release cannot be noted");
        }
      }
      // Without anyone to ask, the program is never shut down for an update.
      if ((ask ? ask() : 0) == 1) {
        installer.swapIn(staged);
        installed = true;
      }
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
    if (installed || !error.isEmpty()) {
      if (!installed) UpdateInstaller::discard(staged);
      staged.clear();
    }
    // `this` outlives the thread (the destructor joins); a call queued after that is dropped.
    QMetaObject::invokeMethod(
        this, [this, installed, staged, error] { finishInstallAttempt(installed, staged, error); },
        Qt::QueuedConnection);
  });
}

void SelfUpdater::finishInstallAttempt(bool installed, const QString& stagedDir,
                                       const QString& error) {
  if (worker_.joinable()) worker_.join();
  installing_.store(false);
  stagedDir_ = stagedDir;
  if (installed) {
    dropPendingArchive();
    report(UpdateEvent(UpdateEvent::Kind::beforeQuitForUpdate));
    if (restarter_) {
      restarter_->restart(QDir(settings_.installDir).filePath(settings_.programName));
    }
    return;
  }
  if (!error.isEmpty()) {
    dropPendingArchive();
    reportError(QStringLiteral("the update could not be installed: ") + error);
    return;
  }
  // Refused for now: asked again later, with the update already unpacked.
  retryTimer_.start(settings_.installRetryInterval);
}

void SelfUpdater::dropPendingArchive() {
  if (!pendingArchive_.isEmpty()) {
    QFile::remove(pendingArchive_);
  }
  UpdateInstaller::discard(stagedDir_);
  stagedDir_.clear();
  pendingArchive_.clear();
  pendingVersion_.clear();
}

}  // namespace updater
