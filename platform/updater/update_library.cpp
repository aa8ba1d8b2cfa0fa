#include "platform/updater/update_library.h"

#include <atomic>

namespace updater {
namespace {

std::atomic<UpdateLibrary*> loaded{nullptr};

}  // namespace

UpdateLibrary* loadedUpdateLibrary() { return loaded.load(); }

void setLoadedUpdateLibrary(UpdateLibrary* library) { loaded.store(library); }

}  // namespace updater
