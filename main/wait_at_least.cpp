#include "main/wait_at_least.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>

namespace zelvaro_main {

[[nodiscard]] QCoro::Task<> waitAtLeast(std::chrono::milliseconds duration) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    const auto remaining = duration - std::chrono::nanoseconds(clock.nsecsElapsed());
    if (remaining.count() <= 0) {
      co_return;
    }
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(std::chrono::ceil<std::chrono::milliseconds>(remaining));
    co_await timer;
  }
}

}  // namespace zelvaro_main
