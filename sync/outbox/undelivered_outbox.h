#pragma once

namespace offline_sync {

// The outbox of changes not yet delivered to the server. Its store and delivery come later;
// registering only makes the wake-up below safe to start.
class UndeliveredOutbox final {
 public:
  UndeliveredOutbox() = delete;

  static void ensureRegistered();
  [[nodiscard]] static bool isRegistered();
};

}  // namespace offline_sync

namespace delivery_wake {

// Wakes the outbox's delivery when the connection returns; with nothing to deliver yet it only
// notes that it was started.
void startDeliveryWake();
[[nodiscard]] bool isStarted();

}  // namespace delivery_wake
