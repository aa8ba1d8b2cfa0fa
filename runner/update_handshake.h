#pragma once

#include <QEvent>
#include <QObject>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace engine {
class BinaryMessenger;
class MethodChannel;
struct MethodCall;
class MethodResult;
}  // namespace engine

namespace runner {

// The channel between the program and the application about automatic updates:
//   "disableAutomaticChecks"  application -> program: the program takes over the decision
//                             when the update library may shut the program down; replies
//                             whether automatic checks are now off.
//   "canInstallNow"           program -> application: replies true when installing now is fine.
inline const QString kUpdaterChannel = QStringLiteral("zelvaro/windows_updater");

// One question of the update library, shared by its waiting thread and the UI thread.
struct UpdateInstallPermission {
  std::mutex mutex;
  std::condition_variable condition;
  bool answer = false;
  bool answered = false;
};

// Only the first answer counts; wakes the waiting thread.
void answerInstallQuestion(UpdateInstallPermission& permission, bool answer);

// Posted to the target when the update library asks; handled on the UI thread.
class InstallQuestionEvent final : public QEvent {
 public:
  explicit InstallQuestionEvent(std::uint64_t id) : QEvent(eventType()), id_(id) {}

  [[nodiscard]] static QEvent::Type eventType();
  [[nodiscard]] std::uint64_t id() const { return id_; }

 private:
  std::uint64_t id_;
};

// The program's side of the update channel. The update library asks on its own thread; the
// question travels as an event to the target (the window) and from there, on the UI thread,
// to the application. The library's thread waits for the answer, at most answerTimeout.
class UpdateHandshake final {
 public:
  static constexpr std::chrono::milliseconds kDefaultAnswerTimeout{2000};

  explicit UpdateHandshake(std::chrono::milliseconds answerTimeout = kDefaultAnswerTimeout);
  ~UpdateHandshake();
  UpdateHandshake(const UpdateHandshake&) = delete;
  UpdateHandshake& operator=(const UpdateHandshake&) = delete;

  // UI thread. Questions are posted to the target, which passes them to handleEvent; the
  // target must outlive the registration (close() ends it). Replaces an earlier registration.
  void registerWith(engine::BinaryMessenger* messenger, QObject* target);

  // UI thread: answers an install question; false for every other event.
  bool handleEvent(QEvent* event);

  // Any thread but the target's: 1 when the application lets the program shut down now,
  // 0 when it says no, does not answer in time, or nobody is registered.
  [[nodiscard]] int askCanShutDown();

  // UI thread: forgets the target, answers every waiting question with no and releases the
  // channel. Must happen before the channel's messenger goes away.
  void close();

 private:
  struct State;

  void handleMethodCall(const engine::MethodCall& call, const engine::MethodResult& result);
  void askApplication(std::uint64_t id);

  // Shared with the callback that the update library holds, which may outlive this object.
  std::shared_ptr<State> state_;
  std::unique_ptr<engine::MethodChannel> channel_;
};

}  // namespace runner
