#include "platform/updater/update_installer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace updater {
namespace {

constexpr int kTarTimeoutMs = 300000;
constexpr qint64 kMaxListingBytes = 16 * 1024 * 1024;

// Runs tar with fixed arguments, never through a shell; returns its standard output.
QByteArray runTar(const QStringList& arguments) {
  const QString tar = QStandardPaths::findExecutable(QStringLiteral("tar"));
  if (tar.isEmpty()) {
    throw UpdateInstallError("tar is not installed");
  }
  QProcess process;
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  process.setProcessEnvironment(environment);
  process.setProgram(tar);
  process.setArguments(arguments);
  process.start(QIODevice::ReadOnly);
  if (!process.waitForStarted()) {
    throw UpdateInstallError("tar could not be started");
  }
  QByteArray output;
  QByteArray errors;
  const QDeadlineTimer deadline(kTarTimeoutMs);
  auto stop = [&process](const char* why) {
    process.kill();
    process.waitForFinished();
    throw UpdateInstallError(why);
  };
  while (process.state() != QProcess::NotRunning) {
    process.waitForReadyRead(200);
    output += process.readAllStandardOutput();
    // Read so that a talkative tar never blocks on a full pipe; only the start is kept.
    errors = (errors + process.readAllStandardError()).left(500);
    if (output.size() > kMaxListingBytes) stop("the update archive lists too many members");
    if (deadline.hasExpired()) stop("unpacking the update took too long");
  }
  output += process.readAllStandardOutput();
  errors = (errors + process.readAllStandardError()).left(500);
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    throw UpdateInstallError("the update archive cannot be unpacked: " + errors.toStdString());
  }
  return output;
}

}  // namespace

void ProcessRestarter::restart(const QString& program) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(QCoreApplication::arguments().mid(1));
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(kRestartAfterVariable),
                     QString::number(QCoreApplication::applicationPid()));
  process.setProcessEnvironment(environment);
  process.startDetached();
  QCoreApplication::quit();
}

void waitForPredecessor(std::chrono::milliseconds limit) {
  const QByteArray value = qgetenv(kRestartAfterVariable);
  qunsetenv(kRestartAfterVariable);
  bool ok = false;
  const qint64 pid = value.toLongLong(&ok);
  if (ok && pid > 1) {
    (void)waitForProcessEnd(pid, limit);
  }
}

bool waitForProcessEnd(qint64 pid, std::chrono::milliseconds limit) {
  const QDeadlineTimer deadline(limit);
  while (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);
  }
  return true;
}

UpdateInstaller::UpdateInstaller(QString installDir, QString requiredEntry)
    : installDir_(QDir::cleanPath(QFileInfo(installDir).absoluteFilePath())),
      requiredEntry_(std::move(requiredEntry)) {}

bool UpdateInstaller::isSafeMemberName(const QString& name) {
  if (name.isEmpty() || name.startsWith(QLatin1Char('/'))) {
    return false;
  }
  const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return std::none_of(parts.begin(), parts.end(),
                      [](const QString& part) { return part == QLatin1String(".."); });
}

QString UpdateInstaller::stage(const QString& archivePath) const {
  const QFileInfo install(installDir_);
  if (!install.isDir()) {
    throw UpdateInstallError("the install folder does not exist");
  }
  const QString listing = QString::fromUtf8(runTar(
      {QStringLiteral("--list"), QStringLiteral("--gzip"), QStringLiteral("--file"), archivePath}));
  for (const QString& member : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    if (!isSafeMemberName(member)) {
      throw UpdateInstallError("the update archive holds a member outside its folder");
    }
  }

  QTemporaryDir staged(install.absolutePath() + QStringLiteral("/.") + install.fileName() +
                       QStringLiteral(".update-XXXXXX"));
  if (!staged.isValid()) {
    throw UpdateInstallError("no folder for the update beside the install folder");
  }
  runTar({QStringLiteral("--extract"), QStringLiteral("--gzip"), QStringLiteral("--file"),
          archivePath, QStringLiteral("--directory"), staged.path(),
          QStringLiteral("--no-same-owner")});
  const QFileInfo required(staged.path() + QLatin1Char('/') + requiredEntry_);
  if (!required.isFile() || required.isSymLink()) {
    throw UpdateInstallError("the update archive does not hold the program");
  }
  QFile::setPermissions(staged.path(), QFile::permissions(installDir_));
  staged.setAutoRemove(false);
  return staged.path();
}

void UpdateInstaller::swapIn(const QString& stagedDir) const {
  const QByteArray from = QFile::encodeName(stagedDir);
  const QByteArray to = QFile::encodeName(installDir_);
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
    // The staged path now holds the old program.
    discard(stagedDir);
    return;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    throw UpdateInstallError("the update could not be swapped in");
  }
  // No atomic exchange on this file system: move the old folder aside, the new one in, and
  // the old one back when the second step fails.
  const QString aside = stagedDir + QStringLiteral(".old");
  const QByteArray asideName = QFile::encodeName(aside);
  if (::rename(to.constData(), asideName.constData()) != 0) {
    throw UpdateInstallError("the update could not be swapped in");
  }
  if (::rename(from.constData(), to.constData()) != 0) {
    ::rename(asideName.constData(), to.constData());
    throw UpdateInstallError("the update could not be swapped in");
  }
  discard(aside);
}

void UpdateInstaller::discard(const QString& stagedDir) {
  if (!stagedDir.isEmpty()) {
    QDir(stagedDir).removeRecursively();
  }
}

}  // namespace updater
