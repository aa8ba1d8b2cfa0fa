#include "model/startup/data_controller_handoff.h"

#include <utility>

namespace model {
namespace {

// Never destroyed: the controller registry, destroyed at exit after this would be, still
// uninstalls the controller's handlers from the data controller's destructor.
DataControllerHandoff::Handlers& handlers() {
  static auto* installed = new DataControllerHandoff::Handlers();
  return *installed;
}

}  // namespace

void DataControllerHandoff::splashAnimationFinished() {
  if (handlers().splashAnimationFinished) {
    handlers().splashAnimationFinished();
  }
}

bool DataControllerHandoff::opensVideoStreaming() {
  return handlers().opensVideoStreaming && handlers().opensVideoStreaming();
}

DataControllerHandoff::Handlers DataControllerHandoff::install(Handlers next) {
  return std::exchange(handlers(), std::move(next));
}

}  // namespace model
