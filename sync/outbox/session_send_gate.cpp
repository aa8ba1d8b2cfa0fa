#include "sync/outbox/session_send_gate.h"

namespace offline_sync {
namespace {

struct GateState {
  bool suspended = false;
  std::vector<std::function<void()>> waiting;
};

GateState& gate() {
  static GateState state;
  return state;
}

std::shared_ptr<MatchEventQueues>& installedQueues() {
  static std::shared_ptr<MatchEventQueues> queues;
  return queues;
}

}  // namespace

void SessionSendGate::suspend() { gate().suspended = true; }

void SessionSendGate::resume() {
  gate().suspended = false;
  std::vector<std::function<void()>> waiting;
  waiting.swap(gate().waiting);
  for (auto& callback : waiting) callback();
}

bool SessionSendGate::isSuspended() { return gate().suspended; }

void SessionSendGate::onResumed(std::function<void()> callback) {
  if (!gate().suspended) {
    callback();
    return;
  }
  gate().waiting.push_back(std::move(callback));
}

void SessionSendGate::resetForTesting() { gate() = GateState{}; }

MatchEventQueues::~MatchEventQueues() = default;

void MatchEventQueues::install(std::shared_ptr<MatchEventQueues> queues) {
  installedQueues() = std::move(queues);
}

std::shared_ptr<MatchEventQueues> MatchEventQueues::current() { return installedQueues(); }

}  // namespace offline_sync
