#include "service/service_clock.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QTimer>
#include <utility>

namespace service {
namespace {

ServiceClock::Now& installedNow() {
  static ServiceClock::Now now;
  return now;
}

ServiceClock::Sleep& installedSleep() {
  static ServiceClock::Sleep sleep;
  return sleep;
}

QCoro::Task<> timerSleep(std::chrono::milliseconds delay) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(std::max(delay, std::chrono::milliseconds(0)));
  co_await timer;
}

}  // namespace

std::chrono::milliseconds ServiceClock::now() {
  if (installedNow()) {
    return installedNow()();
  }
  return std::chrono::milliseconds(QDateTime::currentMSecsSinceEpoch());
}

QCoro::Task<> ServiceClock::sleep(std::chrono::milliseconds delay) {
  if (installedSleep()) {
    return installedSleep()(delay);
  }
  return timerSleep(delay);
}

void ServiceClock::install(Now now, Sleep sleep) {
  installedNow() = std::move(now);
  installedSleep() = std::move(sleep);
}

}  // namespace service
