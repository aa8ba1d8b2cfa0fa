#include "runner/boot_smoke_mode.h"

#include <QByteArray>
#include <QtGlobal>

namespace runner {

bool bootSmokeModeRequested() { return qgetenv("ZELVARO_BOOT_SMOKE") == QByteArrayLiteral("1"); }

}  // namespace runner
