#pragma once

#include <QCoroTask>

#include <exception>

namespace engine {
class AppContext;
}

namespace zelvaro_main {

// The application's entry: the local boot smoke test when ZELVARO_BOOT_SMOKE is exactly
// "1", otherwise the normal start, which ends by handing the root of the UI to the engine.
[[nodiscard]] QCoro::Task<> appMain(engine::AppContext* context);

// The exit status of a start that failed where no window can show it.
inline constexpr int kStartupFailureExitCode = 1;

// A start-up error that nothing caught: shown as the failure card of the splash screen (the
// window is shown with it), or, when no window can show it, a line on stderr and the end of
// the event loop with kStartupFailureExitCode. Never leaves a hidden process running.
void showStartupFailure(engine::AppContext* context, const std::exception_ptr& error);

// Holds the engine's first frame back until the first splash page starts its entrance, so the
// window (shown on its first frame) never shows an empty frame before it.
void holdFirstFrameUntilSplash(engine::AppContext* context);

// Whether a value of ZELVARO_BOOT_SMOKE selects the smoke test: only exactly "1" does.
[[nodiscard]] bool isBootSmokeValue(const QByteArray& value, bool isSet);

}  // namespace zelvaro_main
