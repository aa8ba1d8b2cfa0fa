#include "runner/update_handshake.h"

#include "platform/engine/method_channel.h"
#include "platform/updater/update_library.h"

#include <QCoreApplication>

#include <unordered_map>

namespace runner {

struct UpdateHandshake::State {
  explicit State(std::chrono::milliseconds timeout) : answerTimeout(timeout) {}

  int askCanShutDown();
  std::shared_ptr<UpdateInstallPermission> takeInstallQuestion(std::uint64_t id);
  void close();

  const std::chrono::milliseconds answerTimeout;
  // Guards the members below. Taken before a permission's lock, never after it.
  std::mutex mutex;
  QObject* target = nullptr;
  std::uint64_t lastQuestionId = 0;
  std::unordered_map<std::uint64_t, std::shared_ptr<UpdateInstallPermission>> pending;
};

void answerInstallQuestion(UpdateInstallPermission& permission, bool answer) {
  std::lock_guard lock(permission.mutex);
  if (permission.answered) {
    return;
  }
  permission.answer = answer;
  permission.answered = true;
  permission.condition.notify_all();
}

namespace {

// A question handed to the application; it is answered no when the last reference goes.
struct PendingAnswer {
  explicit PendingAnswer(std::shared_ptr<UpdateInstallPermission> question)
      : permission(std::move(question)) {}
  ~PendingAnswer() { answerInstallQuestion(*permission, false); }
  PendingAnswer(const PendingAnswer&) = delete;
  PendingAnswer& operator=(const PendingAnswer&) = delete;

  std::shared_ptr<UpdateInstallPermission> permission;
};

}  // namespace

QEvent::Type InstallQuestionEvent::eventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

int UpdateHandshake::State::askCanShutDown() {
  auto permission = std::make_shared<UpdateInstallPermission>();
  std::uint64_t id = 0;
  {
    std::lock_guard lock(mutex);
    if (!target || !QCoreApplication::instance()) {
      return 0;
    }
    id = ++lastQuestionId;
    pending.emplace(id, permission);
    // Under the lock, so that close() cannot forget the target while the event is on its way.
    QCoreApplication::postEvent(target, new InstallQuestionEvent(id));
  }

  bool answer = false;
  {
    std::unique_lock lock(permission->mutex);
    if (!permission->condition.wait_for(lock, answerTimeout,
                                        [&] { return permission->answered; })) {
      // Unanswered in time: no. A later answer finds the question answered and is ignored.
      permission->answer = false;
      permission->answered = true;
    }
    answer = permission->answer;
  }

  std::lock_guard lock(mutex);
  pending.erase(id);
  return answer ? 1 : 0;
}

std::shared_ptr<UpdateInstallPermission> UpdateHandshake::State::takeInstallQuestion(
    std::uint64_t id) {
  std::lock_guard lock(mutex);
  auto found = pending.find(id);
  if (found == pending.end()) {
    return nullptr;
  }
  auto permission = std::move(found->second);
  pending.erase(found);
  return permission;
}

void UpdateHandshake::State::close() {
  std::lock_guard lock(mutex);
  target = nullptr;
  for (auto& [id, permission] : pending) {
    answerInstallQuestion(*permission, false);
  }
  pending.clear();
}

UpdateHandshake::UpdateHandshake(std::chrono::milliseconds answerTimeout)
    : state_(std::make_shared<State>(answerTimeout)) {}

UpdateHandshake::~UpdateHandshake() { close(); }

void UpdateHandshake::registerWith(engine::BinaryMessenger* messenger, QObject* target) {
  {
    std::lock_guard lock(state_->mutex);
    state_->target = target;
  }
  // The old channel goes first: a channel removes its handler by name when it is destroyed.
  channel_.reset();
  channel_ = std::make_unique<engine::MethodChannel>(messenger, kUpdaterChannel);
  channel_->setMethodCallHandler(
      [this](const engine::MethodCall& call, const engine::MethodResult& result) {
        handleMethodCall(call, result);
      });
}

bool UpdateHandshake::handleEvent(QEvent* event) {
  if (event->type() != InstallQuestionEvent::eventType()) {
    return false;
  }
  askApplication(static_cast<InstallQuestionEvent*>(event)->id());
  return true;
}

int UpdateHandshake::askCanShutDown() { return state_->askCanShutDown(); }

void UpdateHandshake::close() {
  state_->close();
  channel_.reset();
}

void UpdateHandshake::handleMethodCall(const engine::MethodCall& call,
                                       const engine::MethodResult& result) {
  if (call.method != QLatin1String("disableAutomaticChecks")) {
    result.notImplemented();
    return;
  }
  auto* library = updater::loadedUpdateLibrary();
  if (!library) {
    result.success(false);
    return;
  }
  library->setAutomaticCheckForUpdates(false);
  library->setCanShutdownCallback([state = state_] { return state->askCanShutDown(); });
  result.success(!library->automaticCheckForUpdates());
}

void UpdateHandshake::askApplication(std::uint64_t id) {
  auto permission = state_->takeInstallQuestion(id);
  if (!permission) {
    return;  // answered already, by the time-out or by close()
  }
  if (!channel_) {
    answerInstallQuestion(*permission, false);
    return;
  }
  // Answers no if the reply is dropped unanswered, as when the engine shuts down first.
  auto question = std::make_shared<PendingAnswer>(std::move(permission));
  channel_->invokeMethod(
      QStringLiteral("canInstallNow"), QVariant(), [question](const engine::MethodReply& reply) {
        const bool allowed =
            reply.isSuccess() && reply.value.typeId() == QMetaType::Bool && reply.value.toBool();
        answerInstallQuestion(*question->permission, allowed);
      });
}

}  // namespace runner
