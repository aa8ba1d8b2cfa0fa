#include "platform/reactive/read_tracking.h"

#include <vector>

namespace reactive {
namespace {

std::vector<ReadTracking::TrackedSet>& trackedNotifierStack() {
  static std::vector<ReadTracking::TrackedSet> stack;
  return stack;
}

}  // namespace

void ReadTracking::startTracking() { trackedNotifierStack().emplace_back(); }

ReadTracking::TrackedSet ReadTracking::stopTracking() {
  auto& stack = trackedNotifierStack();
  if (stack.empty()) {
    return {};
  }
  TrackedSet read = std::move(stack.back());
  stack.pop_back();
  return read;
}

int ReadTracking::openScopes() { return static_cast<int>(trackedNotifierStack().size()); }

void ReadTracking::record(const ChangeSignal* signal) {
  auto& stack = trackedNotifierStack();
  if (stack.empty()) {
    return;
  }
  TrackedSet& top = stack.back();
  for (const auto& known : top) {
    if (known == signal) {
      return;
    }
  }
  top.append(signal);
}

}  // namespace reactive
