#include "platform/reactive/queued_once.h"

#include "platform/runtime/uncaught_errors.h"

#include <QMetaObject>
#include <QObject>

#include <exception>
#include <utility>

namespace reactive {

void runOnceOnNextTurn(QObject* owner, bool& pending, std::function<void()> work) {
  if (pending) {
    return;
  }
  pending = true;
  // Queued on the owner: `pending` lives as long as it does.
  QMetaObject::invokeMethod(
      owner,
      [&pending, work = std::move(work)] {
        if (!pending) {
          return;
        }
        pending = false;
        try {
          work();
        } catch (...) {
          runtime::reportUncaughtError(runtime::ErrorOrigin::Framework, std::current_exception());
        }
      },
      Qt::QueuedConnection);
}

}  // namespace reactive
