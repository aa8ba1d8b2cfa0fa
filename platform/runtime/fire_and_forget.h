#pragma once

#include <QCoroTask>

namespace runtime {

// Starts a coroutine that nobody awaits. Every exception it lets out is reported to the
// uncaught-error handler instead of reaching the event loop.
void fireAndForget(QCoro::Task<> task);

}  // namespace runtime
