#pragma once

#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <memory>

namespace enginetest {

// Runs every task that was posted to the UI thread before this call. Posted events of one
// thread are handled in the order they were posted, whatever their receiver, so a marker
// posted now runs after all of them: absence of a delivery can be checked without waiting.
inline bool drainUiQueue() {
  auto reached = std::make_shared<bool>(false);
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
  return testsupport::waitUntil([reached] { return *reached; });
}

[[nodiscard]] inline bool onUiThread() {
  return QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace enginetest
