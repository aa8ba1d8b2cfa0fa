#pragma once

#include <QCoroTask>

namespace engine {
class AppContext;
}

namespace zelvaro_main {

// The local boot smoke test: initialises the application's local parts without any
// network, renders the first frame (in a hidden window) and writes a line log to the file
// named by ZELVARO_BOOT_SMOKE_LOG. A clean run ends the log with the DONE line; any failure
// writes a "[BOOT][FAIL]" line and suppresses it. The process is left running for whoever
// started it to end.
//
// Throws runtime::StateError("Boot smoke log missing") when the variable is absent or empty.
QCoro::Task<> runWindowsLocalBootSmoke(engine::AppContext* context);

}  // namespace zelvaro_main
