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

}  // namespace runtime
