#pragma once

#include <functional>

class QObject;

namespace reactive {

// Runs `work` on the next turn of the owner's event loop, once however often it is asked
// before then; `pending` is the owner's flag for that (clearing it meanwhile cancels the
// run). An owner destroyed meanwhile runs nothing. A failure is reported, never left to
// unwind into the event loop.
void runOnceOnNextTurn(QObject* owner, bool& pending, std::function<void()> work);

}  // namespace reactive
