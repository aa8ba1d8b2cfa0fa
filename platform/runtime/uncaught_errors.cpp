#include "platform/runtime/uncaught_errors.h"

#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

#include <QMutex>
#include <QMutexLocker>

namespace runtime {
namespace {

QMutex& handlerMutex() {
  static QMutex mutex;
  return mutex;
}

UncaughtErrorHandler& currentHandler() {
  static UncaughtErrorHandler handler;
  return handler;
}

}  // namespace

void reportUncaughtError(ErrorOrigin origin, std::exception_ptr error) {
  UncaughtErrorHandler handler;
  {
    QMutexLocker lock(&handlerMutex());
    handler = currentHandler();
  }
  if (handler) {
    handler(origin, std::move(error));
    return;
  }
  debugPrint(QStringLiteral("[runtime] uncaught %1: %2")
                 .arg(exceptionTypeName(error), exceptionMessage(error)));
}

UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler) {
  QMutexLocker lock(&handlerMutex());
  UncaughtErrorHandler previous = std::move(currentHandler());
  currentHandler() = std::move(handler);
  return previous;
}

}  // namespace runtime
