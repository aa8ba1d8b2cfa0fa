#include "model/startup/data_controller_handoff.h"

#include <utility>

namespace model {
namespace {

DataControllerHandoff::Handlers& handlers() {
  static DataControllerHandoff::Handlers installed;
  return installed;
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
