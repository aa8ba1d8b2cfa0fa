#include "service/app_update/client_update.h"

#include "platform/runtime/fire_and_forget.h"
#include "platform/updater/release_version.h"

#include <QGuiApplication>

namespace client_update {

std::optional<int> compareReleaseVersions(const QString& a, const QString& b) {
  return updater::compareReleaseVersions(a, b);
}

}  // namespace client_update

namespace service::app_update {
namespace {

std::optional<qlonglong> integerBuild(const QString& build) {
  bool ok = false;
  const qlonglong value = build.trimmed().toLongLong(&ok);
  return ok ? std::optional<qlonglong>(value) : std::nullopt;
}

}  // namespace

QString ClientUpdateRelease::identity() const { return version + QLatin1Char('+') + build; }

bool offersRelease(ClientUpdateChannel channel, const QString& installedVersion,
                   const QString& installedBuild, const ClientUpdateRelease& release) {
  const auto installed = integerBuild(installedBuild);
  const auto offered = integerBuild(release.build);
  const bool higherBuild = installed && offered && *installed < *offered;
  if (channel == ClientUpdateChannel::android) return higherBuild;
  const auto order = client_update::compareReleaseVersions(installedVersion, release.version);
  if (!order) return false;
  return *order < 0 || (*order == 0 && higherBuild);
}

ClientUpdateRuntime& ClientUpdateRuntime::instance() {
  static auto* runtime = new ClientUpdateRuntime();
  return *runtime;
}

ClientUpdateRuntime::ClientUpdateRuntime() {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    lifecycle_ = connect(app, &QGuiApplication::applicationStateChanged, this,
                         &ClientUpdateRuntime::didChangeAppLifecycleState);
  }
}

QCoro::Task<> ClientUpdateRuntime::start() { co_return; }

void ClientUpdateRuntime::didChangeAppLifecycleState(Qt::ApplicationState state) {
  if (state != Qt::ApplicationActive) return;
  runtime::fireAndForget(start());
  emit changed();
}

void ClientUpdateRuntime::dispose() { disconnect(lifecycle_); }

}  // namespace service::app_update
