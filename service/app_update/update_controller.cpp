#include "service/app_update/update_controller.h"

#include "l10n/app_language.h"
#include "platform/engine/event_channel.h"
#include "platform/engine/method_channel.h"
#include "platform/routing/snack_bar_service.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"
#include "service/app_update/update_safety.h"

#include <QCoroSignal>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace service::app_update {
namespace {

// The program's side of the hand-shake and the update library's channels.
const QString kHandshakeChannel = QStringLiteral("zelvaro/windows_updater");
const QString kLibraryChannel = QStringLiteral("zelvaro/updater");
const QString kLibraryEvents = QStringLiteral("zelvaro/updater/events");

constexpr std::chrono::seconds kScheduleTick{30};
constexpr std::chrono::seconds kSafetyTick{1};
constexpr qint64 kAfterSuccessSeconds = 3600;
constexpr qint64 kAfterFailureSeconds = 600;

// Never destroyed at exit: its channels live on the engine's messenger, which is gone by
// then (only tests reset it, while the messenger still exists).
UpdateController*& registered() {
  static UpdateController* controller = nullptr;
  return controller;
}

void showRefusalAsSnackBar(const QString& text) {
  static auto* service = new routing::SnackBarService();
  routing::SnackBarMessage message;
  message.text = text;
  service->show(std::move(message));
}

QString errorText(const std::exception_ptr& error) { return runtime::exceptionMessage(error); }

}  // namespace

std::optional<QUrl> UpdateController::feedUrlFromEnvironment() {
  return feedUrlFor(qEnvironmentVariable("ZELVARO_UPDATE_FEED_URL"));
}

std::optional<QUrl> UpdateController::feedUrlFor(const QString& base) {
  const QString trimmed = base.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  QUrl url(trimmed, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() ||
      url.hasQuery() || url.hasFragment()) {
    return std::nullopt;
  }
  QString path = url.path();
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  url.setPath(path + QLatin1String(kFeedPath));
  return url;
}

UpdateController& UpdateController::registerController(engine::BinaryMessenger* messenger,
                                                       std::optional<QUrl> feedUrl) {
  auto*& controller = registered();
  if (!controller) {
    controller = new UpdateController(messenger, std::move(feedUrl));
  }
  if (!controller->registered_) {
    controller->startListening();
  }
  return *controller;
}

UpdateController* UpdateController::to() { return registered(); }

void UpdateController::resetForTesting() { delete std::exchange(registered(), nullptr); }

UpdateController::UpdateController(engine::BinaryMessenger* messenger, std::optional<QUrl> feedUrl)
    : messenger_(messenger), feedUrl_(std::move(feedUrl)) {
  scheduleTimer_.setInterval(kScheduleTick);
  connect(&scheduleTimer_, &QTimer::timeout, this,
          [this] { runtime::fireAndForget(checkScheduled()); });
  safetyTimer_.setInterval(kSafetyTick);
  connect(&safetyTimer_, &QTimer::timeout, this, [this] { blocked.set(UpdateSafety::blocked()); });
}

UpdateController::~UpdateController() { onClose(); }

void UpdateController::startListening() {
  if (!feedUrl_) {
    runtime::debugPrint(QStringLiteral(
        "[UpdateController] no release feed set (ZELVARO_UPDATE_FEED_URL): updates are off"));
  }
  if (messenger_ && feedUrl_) {
    library_ = std::make_unique<engine::MethodChannel>(messenger_, kLibraryChannel);
    eventChannel_ = std::make_unique<engine::EventChannel>(messenger_, kLibraryEvents);
    events_ = eventChannel_->listen(QVariant(),
                                    [this](const QVariant& event) { handleLibraryEvent(event); });
  }
  registered_ = true;
  blocked.set(UpdateSafety::blocked());
  safetyTimer_.start();
}

void UpdateController::onClose() {
  handshake_.reset();
  handlerInstalled_ = false;
  scheduleTimer_.stop();
  safetyTimer_.stop();
  events_.reset();
  eventChannel_.reset();
  library_.reset();
  registered_ = false;
}

QDateTime UpdateController::now() const {
  return clock_ ? clock_() : QDateTime::currentDateTimeUtc();
}

void UpdateController::handleLibraryEvent(const QVariant& value) {
  const QVariantMap event = value.toMap();
  const QString type = event.value(QStringLiteral("type")).toString();
  if (type == QLatin1String("error")) {
    const QString message = event.value(QStringLiteral("message")).toString();
    lastError.set(message.isEmpty() ? QStringLiteral("update error") : message);
    runtime::debugPrint(QStringLiteral("[UpdateController] update error: ") + lastError.value());
    downloadProgress.set(0.0);
    status.set(UpdateStatus::error);
  } else if (type == QLatin1String("checking-for-update")) {
    status.set(UpdateStatus::checking);
  } else if (type == QLatin1String("update-available")) {
    const QString display = event.value(QStringLiteral("displayVersion")).toString();
    availableVersion.set(!display.isEmpty() ? display
                                            : event.value(QStringLiteral("version")).toString());
    status.set(UpdateStatus::available);
  } else if (type == QLatin1String("update-not-available")) {
    status.set(UpdateStatus::idle);
  } else if (type == QLatin1String("update-downloaded")) {
    runtime::debugPrint(QStringLiteral(
        "[UpdateController] update downloaded and verified; installed once nothing is live"));
    downloadProgress.set(1.0);
    status.set(UpdateStatus::readyToInstall);
  } else if (type == QLatin1String("before-quit-for-update")) {
    status.set(UpdateStatus::readyToInstall);
  } else if (type == QLatin1String("download-progress")) {
    const double received = std::max(0.0, event.value(QStringLiteral("received")).toDouble());
    const double total = std::max(0.0, event.value(QStringLiteral("total")).toDouble());
    downloadProgress.set(total > 0 ? received / total : -1.0);
    if (status.value() != UpdateStatus::readyToInstall) status.set(UpdateStatus::downloading);
  }
}

std::optional<int> UpdateController::downloadPercent() const {
  const double progress = downloadProgress.value();
  if (!(progress > 0)) return std::nullopt;
  return static_cast<int>(std::lround(std::clamp(progress, 0.0, 1.0) * 100.0));
}

QCoro::Task<> UpdateController::ensureStarted() {
  if (started_) co_return;
  if (!feedUrl_) co_return;  // updates are off
  started_ = true;
  try {
    scheduleTimer_.start();
    auto check = checkScheduled();
    co_await std::move(check);
  } catch (...) {
    started_ = false;
    scheduleTimer_.stop();
    runtime::debugPrint(QStringLiteral("[UpdateController] ensureStarted error: ") +
                        errorText(std::current_exception()) + QStringLiteral("\n"));
  }
}

QCoro::Task<> UpdateController::checkScheduled() {
  if (checking_ || !feedUrl_) co_return;
  if (UpdateSafety::blocked()) co_return;
  if (nextCheckAt_ && now() < *nextCheckAt_) co_return;
  checking_ = true;
  try {
    auto prepare = prepareWindowsUpdater();
    co_await std::move(prepare);
    if (!UpdateSafety::blocked()) {
      auto ask = askLibraryToCheck(true);
      co_await std::move(ask);
      nextCheckAt_ = now().addSecs(kAfterSuccessSeconds);
    }
  } catch (...) {
    nextCheckAt_ = now().addSecs(kAfterFailureSeconds);
    runtime::debugPrint(QStringLiteral("[UpdateController] scheduled Windows check failed: ") +
                        errorText(std::current_exception()));
  }
  checking_ = false;
}

QCoro::Task<> UpdateController::checkInteractive() {
  auto check = checkByUser(false);
  co_await std::move(check);
}

QCoro::Task<> UpdateController::checkNow() {
  auto check = checkByUser(true);
  co_await std::move(check);
}

QCoro::Task<> UpdateController::checkByUser(bool fromChip) {
  if (UpdateSafety::isBusy()) {
    const QString text = l10n::AppLanguage::current().app_update_after_live();
    if (presentRefusal_) {
      presentRefusal_(text);
    } else {
      showRefusalAsSnackBar(text);
    }
    co_return;
  }
  if (UpdateSafety::blocked() || !feedUrl_) co_return;
  try {
    auto prepare = prepareWindowsUpdater();
    co_await std::move(prepare);
    if (UpdateSafety::blocked()) co_return;
    if (fromChip && status.value() == UpdateStatus::available) {
      status.set(UpdateStatus::downloading);
    }
    auto ask = askLibraryToCheck(false);
    co_await std::move(ask);
  } catch (...) {
    runtime::debugPrint((fromChip ? QStringLiteral("[UpdateController] checkNow error: ")
                                  : QStringLiteral("[UpdateController] checkInteractive error: ")) +
                        errorText(std::current_exception()));
  }
}

QCoro::Task<> UpdateController::askLibraryToCheck(bool inBackground) {
  if (!library_) throw std::runtime_error("no update library channel");
  QVariantMap arguments{{QStringLiteral("inBackground"), inBackground}};
  auto call = library_->call(QStringLiteral("checkForUpdates"), QVariant(arguments));
  const engine::MethodReply reply = co_await std::move(call);
  if (!reply.isSuccess()) {
    throw std::runtime_error("the update library did not start a check: " +
                             reply.errorCode.toStdString());
  }
}

QCoro::Task<> UpdateController::prepareWindowsUpdater() {
  if (windowsPrepared_) co_return;
  if (preparing_) {
    co_await qCoro(this, &UpdateController::preparationEnded);
    if (!windowsPrepared_) throw std::runtime_error("the Windows updater is not prepared");
    co_return;
  }
  preparing_ = true;
  std::exception_ptr failure;
  try {
    auto run = runPreparation();
    co_await std::move(run);
  } catch (...) {
    failure = std::current_exception();
  }
  preparing_ = false;
  emit preparationEnded();
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> UpdateController::runPreparation() {
  if (!messenger_ || !library_) throw std::runtime_error("no engine messenger");
  if (!handlerInstalled_) {
    handshake_ = std::make_unique<engine::MethodChannel>(messenger_, kHandshakeChannel);
    handshake_->setMethodCallHandler(
        [](const engine::MethodCall& call, const engine::MethodResult& result) {
          if (call.method != QLatin1String("canInstallNow")) {
            result.notImplemented();
            return;
          }
          bool mayInstall = false;
          try {
            mayInstall = !UpdateSafety::blocked();
          } catch (...) {
            mayInstall = false;
          }
          result.success(mayInstall);
        });
    handlerInstalled_ = true;
  }
  auto disable = handshake_->call(QStringLiteral("disableAutomaticChecks"));
  const engine::MethodReply reply = co_await std::move(disable);
  if (!reply.isSuccess() || reply.value.typeId() != QMetaType::Bool || !reply.value.toBool()) {
    throw std::runtime_error("Windows updater automatic checks could not be disabled");
  }
  QVariantMap arguments{{QStringLiteral("url"), feedUrl_->toString()}};
  auto setFeed = library_->call(QStringLiteral("setFeedURL"), QVariant(arguments));
  const engine::MethodReply feedReply = co_await std::move(setFeed);
  if (!feedReply.isSuccess()) {
    throw std::runtime_error("the update library refused the release feed");
  }
  windowsPrepared_ = true;
}

}  // namespace service::app_update
