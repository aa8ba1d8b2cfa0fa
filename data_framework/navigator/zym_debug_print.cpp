#include "data_framework/navigator/zym_debug_print.h"

#include "platform/runtime/debug_print.h"

namespace zym {
namespace {

const QString kYellow = QStringLiteral("\x1b[33m");
const QString kRed = QStringLiteral("\x1b[31m");
const QString kReset = QStringLiteral("\x1b[0m");

}  // namespace

void printWarning(const QString& text) { runtime::debugPrint(kYellow + text + kReset); }

void printError(const QString& text) { runtime::debugPrint(kRed + text + kReset); }

}  // namespace zym
