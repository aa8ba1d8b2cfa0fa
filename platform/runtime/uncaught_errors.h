#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace runtime {

// Where an uncaught error was caught.
enum class ErrorOrigin {
  Zone,        // a coroutine or task of the application that nobody awaited
  Framework,   // the UI layer (building, layout, painting, Qt's critical messages)
  Dispatcher,  // an event handler called from the event loop
};

using UncaughtErrorHandler = std::function<void(ErrorOrigin origin, std::exception_ptr error)>;

// Reports an error that no caller handled. The default handler prints it as a debug line.
void reportUncaughtError(ErrorOrigin origin, std::exception_ptr error);

// Replaces the handler and returns the previous one; an empty handler restores the default.
UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler);

}  // namespace runtime
