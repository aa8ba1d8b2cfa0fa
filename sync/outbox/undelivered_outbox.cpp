#include "sync/outbox/undelivered_outbox.h"

namespace {
bool registered = false;
bool wakeStarted = false;
}  // namespace

namespace offline_sync {

void UndeliveredOutbox::ensureRegistered() { registered = true; }

bool UndeliveredOutbox::isRegistered() { return registered; }

}  // namespace offline_sync

namespace delivery_wake {

void startDeliveryWake() { wakeStarted = true; }

bool isStarted() { return wakeStarted; }

}  // namespace delivery_wake
