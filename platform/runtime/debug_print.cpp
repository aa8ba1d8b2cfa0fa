#include "platform/runtime/debug_print.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace runtime {
namespace {

QMutex& sinkMutex() {
  static QMutex mutex;
  return mutex;
}

PrintSink& currentSink() {
  static PrintSink sink;
  return sink;
}

const QString kYellow = QStringLiteral("\x1b[33m");
const QString kRed = QStringLiteral("\x1b[31m");
const QString kReset = QStringLiteral("\x1b[0m");

}  // namespace

void debugPrint(const QString& line) {
  PrintSink sink;
  {
    QMutexLocker lock(&sinkMutex());
    sink = currentSink();
  }
  if (sink) {
    sink(line);
    return;
  }
  const QByteArray bytes = line.toUtf8();
  std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

PrintSink setPrintSink(PrintSink sink) {
  QMutexLocker lock(&sinkMutex());
  PrintSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

void printWarning(const QString& text) { debugPrint(kYellow + text + kReset); }

void printError(const QString& text) { debugPrint(kRed + text + kReset); }

}  // namespace runtime
