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

}  // namespace runtime
