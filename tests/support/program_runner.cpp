#include "tests/support/program_runner.h"

#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QDir>

namespace testsupport {

// Test programs are built into the same folder as the programs they start, so a test
// program finds them beside itself wherever it is started from.
QString binDir() { return QCoreApplication::applicationDirPath(); }

QProcessEnvironment privateEnvironment(const QTemporaryDir& sandbox) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString root = sandbox.path();
  const auto folder = [&root](const QString& name) {
    QDir(root).mkpath(name);
    return QDir(root).filePath(name);
  };
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), folder(QStringLiteral("home")));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), folder(QStringLiteral("data")));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), folder(QStringLiteral("cache")));
  const QString runtimeDir = folder(QStringLiteral("runtime"));
  QFile::setPermissions(runtimeDir,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
  env.remove(QStringLiteral("ZELVARO_BOOT_SMOKE"));
  env.remove(QStringLiteral("ZELVARO_BOOT_SMOKE_LOG"));
  env.remove(QStringLiteral("ZELVARO_INSTANCE"));
  return env;
}

bool waitForProcess(QProcess& process, const std::function<bool()>& done,
                    std::chrono::milliseconds timeout) {
  return waitUntil([&] { return done() || process.state() == QProcess::NotRunning; }, timeout) &&
         done();
}

}  // namespace testsupport
