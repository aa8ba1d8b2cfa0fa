#pragma once

#include <QFile>
#include <QMutex>
#include <QString>

namespace zelvaro_main {

// The line log of the boot smoke test: opened for appending (never truncated), each line
// flushed at once so that whoever watches the file sees it immediately. Any thread.
class BootSmokeLog final {
 public:
  explicit BootSmokeLog(const QString& path);

  // False when the file cannot be opened; lines are then dropped.
  [[nodiscard]] bool isOpen() const { return file_.isOpen(); }
  // Why the file could not be opened.
  [[nodiscard]] QString errorString() const { return file_.errorString(); }

  void append(const QString& line);

 private:
  QMutex mutex_;
  QFile file_;
};

}  // namespace zelvaro_main
