#include "main/boot_smoke_log.h"

#include <QMutexLocker>

namespace zelvaro_main {

BootSmokeLog::BootSmokeLog(const QString& path) : file_(path) {
  file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void BootSmokeLog::append(const QString& line) {
  QMutexLocker lock(&mutex_);
  if (!file_.isOpen()) {
    return;
  }
  file_.write(line.toUtf8());
  file_.write("\n");
  file_.flush();
}

}  // namespace zelvaro_main
