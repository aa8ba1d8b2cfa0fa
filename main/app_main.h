#pragma once

#include <QCoroTask>

namespace engine {
class AppContext;
}

namespace zelvaro_main {

// The application's entry: the local boot smoke test when ZELVARO_BOOT_SMOKE is exactly
// "1", otherwise the normal start, which ends by handing the root of the UI to the engine.
[[nodiscard]] QCoro::Task<> appMain(engine::AppContext* context);

// Whether a value of ZELVARO_BOOT_SMOKE selects the smoke test: only exactly "1" does.
[[nodiscard]] bool isBootSmokeValue(const QByteArray& value, bool isSet);

}  // namespace zelvaro_main
