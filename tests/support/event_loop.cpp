#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace testsupport {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  QDeadlineTimer deadline(timeout);
  while (!condition()) {
    if (deadline.hasExpired()) {
      return condition();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

void spinFor(std::chrono::milliseconds duration) {
  QDeadlineTimer deadline(duration);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
}

namespace {

[[nodiscard]] QCoro::Task<> captureVoid(QCoro::Task<> task, std::shared_ptr<bool> done,
                                        std::shared_ptr<std::exception_ptr> error) {
  try {
    co_await std::move(task);
  } catch (...) {
    *error = std::current_exception();
  }
  *done = true;
}

}  // namespace

void runTask(QCoro::Task<> task, std::chrono::milliseconds timeout) {
  auto doneSlot = std::make_shared<bool>(false);
  auto errorSlot = std::make_shared<std::exception_ptr>();
  auto running = captureVoid(std::move(task), doneSlot, errorSlot);
  auto& done = *doneSlot;
  auto& error = *errorSlot;
  const bool finished = waitUntil([&] { return done; }, timeout);
  if (error) {
    std::rethrow_exception(error);
  }
  if (!finished) {
    throw std::runtime_error("coroutine did not finish in time");
  }
}

}  // namespace testsupport
