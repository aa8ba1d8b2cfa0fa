#pragma once

#include <QString>

#include <functional>

namespace runtime {

// Debug lines of the application ("[main] start native", "[BOOT] ...") go through one
// replaceable sink, so that a mode such as the boot smoke test can send them to a log.
using PrintSink = std::function<void(const QString& line)>;

void debugPrint(const QString& line);

// Replaces the sink and returns the previous one; an empty sink restores standard output.
PrintSink setPrintSink(PrintSink sink);

// Coloured debug lines: yellow for warnings, red for errors, so that they stand out of the
// plain log on a terminal.
void printWarning(const QString& text);
void printError(const QString& text);

}  // namespace runtime
