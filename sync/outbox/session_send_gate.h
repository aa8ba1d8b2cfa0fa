#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

#include <functional>
#include <vector>

namespace offline_sync {

// Holds back the sending of queued changes while nobody is signed in after an expired
// session, so that a user's queued match data never goes out under another user's sign-in.
// Process-wide; UI thread only. The senders come with the outboxes: they ask isSuspended
// before sending and wait for onResumed.
class SessionSendGate final {
 public:
  SessionSendGate() = delete;

  static void suspend();
  // Opens the gate and runs the waiting callbacks once.
  static void resume();
  [[nodiscard]] static bool isSuspended();
  // Runs `callback` at the next resume (at once when the gate is open).
  static void onResumed(std::function<void()> callback);

  static void resetForTesting();
};

// The match data queued on this device (events, line-ups, match players), as the session
// guard needs it. The queues come later and install their implementation; with none
// installed nothing is queued, so there is nothing to warn about, keep or forget.
class MatchEventQueues {
 public:
  virtual ~MatchEventQueues();

  // Events entered on this device and not yet delivered.
  [[nodiscard]] virtual bool hasUndeliveredEvents() const = 0;
  // Sets the queued data aside for that user's next sign-in (another user signs in now);
  // throws when it could not be kept, and then nothing was dropped.
  virtual QCoro::Task<> keepForNextSignIn(QString userId) = 0;
  // Drops the in-memory state of the queues; the stored queues stay.
  virtual QCoro::Task<> forgetMemory() = 0;
  // Drops the queues of the device (an ordinary sign-out, whose user saw the warning).
  virtual QCoro::Task<> forgetAll() = 0;

  static void install(std::shared_ptr<MatchEventQueues> queues);
  // None while no queue exists.
  [[nodiscard]] static std::shared_ptr<MatchEventQueues> current();
};

}  // namespace offline_sync
