#pragma once

#include <QString>

namespace zym {

// Coloured debug lines of the framework: yellow for warnings, red for errors, so that they
// stand out of the plain log on a terminal.
void printWarning(const QString& text);
void printError(const QString& text);

}  // namespace zym
