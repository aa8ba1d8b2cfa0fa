#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace reactive::testing {

// Runs pending deleteLater calls: processEvents outside QCoreApplication::exec leaves them.
inline void runDeferredDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace reactive::testing
