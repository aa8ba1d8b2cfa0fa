#pragma once

#include <functional>

namespace updater {

// The auto-update library as the program drives it: its automatic checks and the question
// it asks, on its own thread, before it shuts the program down to install an update.
class UpdateLibrary {
 public:
  // Answer of the can-shut-down question: 1 when the program may shut down now, 0 when not.
  using CanShutdownCallback = std::function<int()>;

  virtual ~UpdateLibrary() = default;

  virtual void setAutomaticCheckForUpdates(bool enabled) = 0;
  [[nodiscard]] virtual bool automaticCheckForUpdates() const = 0;
  virtual void setCanShutdownCallback(CanShutdownCallback callback) = 0;
};

// The update library that the auto-update plug-in has loaded into the process, or null.
// The program only looks it up; it never loads one itself.
[[nodiscard]] UpdateLibrary* loadedUpdateLibrary();

// Called by whoever loads (or unloads, with null) the library.
void setLoadedUpdateLibrary(UpdateLibrary* library);

}  // namespace updater
