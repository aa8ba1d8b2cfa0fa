#include "platform/routing/scheduler.h"

#include <QTimer>

namespace routing {

Scheduler timerScheduler() {
  return [](std::chrono::milliseconds delay, QObject* context, std::function<void()> action) {
    QTimer::singleShot(delay, context, std::move(action));
  };
}

}  // namespace routing
