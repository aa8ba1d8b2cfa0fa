#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace client_update {

// -1, 0 or 1 as `a` is lower than, equal to or higher than `b`; none when either is not a
// release version of 2 to 4 dotted numbers (a build suffix such as "+57" is not one: callers
// compare the part before "+").
[[nodiscard]] std::optional<int> compareReleaseVersions(const QString& a, const QString& b);

}  // namespace client_update

namespace service::app_update {

enum class ClientUpdateChannel { web, android };

// A release offered on a channel.
struct ClientUpdateRelease {
  QString version;
  QString build;

  // "<version>+<build>".
  [[nodiscard]] QString identity() const;
};

// Whether `release` is offered over the installed version and build on `channel`: on the
// web channel a higher version, or the same version with a higher integer build; on the
// android channel exactly a higher integer build.
[[nodiscard]] bool offersRelease(ClientUpdateChannel channel, const QString& installedVersion,
                                 const QString& installedBuild, const ClientUpdateRelease& release);

// The process-wide runtime of the generic release check. This desktop build has no release
// check on the web or android channels (the program updates itself through UpdateController),
// so start does nothing and the notices that read the runtime use the build's own version.
class ClientUpdateRuntime final : public QObject {
  Q_OBJECT

 public:
  [[nodiscard]] static ClientUpdateRuntime& instance();

  // Completes at once: no release check on this platform.
  [[nodiscard]] QCoro::Task<> start();
  // On resume: start, and tell the listeners.
  void didChangeAppLifecycleState(Qt::ApplicationState state);
  // Stops observing the application's state.
  void dispose();

  [[nodiscard]] bool hasReleaseCheck() const { return false; }

 signals:
  void changed();

 private:
  ClientUpdateRuntime();
  QMetaObject::Connection lifecycle_;
};

}  // namespace service::app_update
