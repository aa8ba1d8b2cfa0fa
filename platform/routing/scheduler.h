#pragma once

#include <QObject>

#include <chrono>
#include <functional>

namespace routing {

// Runs `action` after `delay`, unless `context` is destroyed first. Injected where a
// service waits, so that tests fire the waits themselves instead of sleeping.
using Scheduler = std::function<void(std::chrono::milliseconds delay, QObject* context,
                                     std::function<void()> action)>;

// The scheduler of the program: a single-shot QTimer.
[[nodiscard]] Scheduler timerScheduler();

}  // namespace routing
