#pragma once

#include <QCoroTask>

namespace engine {
class AppContext;
}

namespace zelvaro_main {

// The exit status of a smoke run whose log cannot be written.
inline constexpr int kUnwritableLogExitCode = 2;

// The local boot smoke test: initialises the application's local parts without any
// network, renders the first frame (in a hidden window) and writes a line log to the file
// named by ZELVARO_BOOT_SMOKE_LOG. A clean run ends the log with the DONE line; any failure
// writes a "[BOOT][FAIL]" line and suppresses it. The process is left running for whoever
// started it to end.
//
// Throws runtime::StateError("Boot smoke log missing") when the variable is absent or empty.
// A log that cannot be opened for writing is reported on stderr and ends the event loop
// with kUnwritableLogExitCode; nothing else runs.
[[nodiscard]] QCoro::Task<> runWindowsLocalBootSmoke(engine::AppContext* context);

}  // namespace zelvaro_main
