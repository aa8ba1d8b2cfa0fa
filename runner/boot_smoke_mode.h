#pragma once

namespace runner {

// Whether the application runs its boot smoke test: only when ZELVARO_BOOT_SMOKE is exactly
// "1". The window then never shows; the test runs hidden.
[[nodiscard]] bool bootSmokeModeRequested();

}  // namespace runner
