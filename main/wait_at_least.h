#pragma once

#include <QCoroTask>

#include <chrono>

namespace zelvaro_main {

// Resumes no earlier than `duration` after the call, measured on the monotonic clock. Qt's
// default timers are coarse and may fire up to 5 % early (a second as 950 ms); this wait
// uses a precise timer and waits again for whatever is left.
[[nodiscard]] QCoro::Task<> waitAtLeast(std::chrono::milliseconds duration);

}  // namespace zelvaro_main
