#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <stdexcept>

namespace updater {

class UpdateInstallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Starts the installed program again once the update is in place.
class Restarter {
 public:
  virtual ~Restarter() = default;
  // UI thread. `program` is the program's path inside the freshly installed folder.
  virtual void restart(const QString& program) = 0;
};

// Starts the program detached with this process's arguments and quits the event loop. The
// new process waits for this one to end first (waitForPredecessor), so that it takes over the
// same instance slot instead of the next free one.
class ProcessRestarter final : public Restarter {
 public:
  void restart(const QString& program) override;
};

// The variable through which a restarted program learns which process it waits for.
inline constexpr char kRestartAfterVariable[] = "ZELVARO_UPDATE_RESTART_AFTER";

// At the very start of the program: when it was started by ProcessRestarter, waits until the
// process that started it has ended, at most `limit`. Removes the variable either way.
void waitForPredecessor(std::chrono::milliseconds limit = std::chrono::seconds(15));

// True once the process `pid` no longer exists; false when it still runs after `limit`.
[[nodiscard]] bool waitForProcessEnd(qint64 pid, std::chrono::milliseconds limit);

// Puts a verified update archive (a .tar.gz whose members are the program folder's
// contents) in place of the install folder. Blocking; runs on the updater's own thread.
// The install folder is never changed until the swap, which is a single atomic exchange of
// the two folders where the file system allows it.
class UpdateInstaller final {
 public:
  // `requiredEntry`: a file the archive must hold (the program), so that an archive of
  // something else is never swapped in.
  UpdateInstaller(QString installDir, QString requiredEntry);

  // Unpacks into a new folder beside the install folder; returns that folder. Throws
  // UpdateInstallError (and leaves nothing behind) for an archive with absolute or ".."
  // members, one that tar cannot read, or one without the required entry.
  [[nodiscard]] QString stage(const QString& archivePath) const;

  // Exchanges the staged folder with the install folder and removes the old program. Throws
  // UpdateInstallError when the exchange fails; the install folder is then as it was.
  void swapIn(const QString& stagedDir) const;

  // Removes a staged folder that will not be installed.
  static void discard(const QString& stagedDir);

  [[nodiscard]] const QString& installDir() const { return installDir_; }
  [[nodiscard]] const QString& requiredEntry() const { return requiredEntry_; }

  // Members of an archive listing that may not be unpacked (absolute, with ".." or empty).
  [[nodiscard]] static bool isSafeMemberName(const QString& name);

 private:
  QString installDir_;
  QString requiredEntry_;
};

}  // namespace updater
