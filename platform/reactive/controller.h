#pragma once

#include "platform/reactive/update_notifier.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace reactive {

// Base of every controller a screen binds to. Life cycle: `start` runs onInit at once and
// onReady on the next turn of the event loop (after the screen that asked for the
// controller has been built); `close` runs onClose. Each hook runs at most once; a
// controller closed before it became ready never runs onReady.
//
// Coroutines of a controller take `keepAlive()` before their first co_await and check
// `isClosed()` after each one, returning quietly once the controller is closed:
//
//   QCoro::Task<> MatchController::load() {
//     const auto alive = keepAlive();
//     auto match = co_await client_.fetch(id_);
//     if (isClosed()) co_return;
//     match_.set(match);
//   }
//
// Controllers put into a ControllerRegistry are owned by it through shared pointers and
// must never get a QObject parent.
class Controller : public QObject, public std::enable_shared_from_this<Controller> {
  Q_OBJECT

 public:
  Controller();
  ~Controller() override;

  // Starts the life cycle; further calls, and calls after `close`, do nothing.
  void start();
  // Ends it: isClosed() turns true, then onClose runs (when started) and `closed` is emitted.
  // Further calls do nothing.
  void close();

  [[nodiscard]] bool isStarted() const { return started_; }
  [[nodiscard]] bool isReady() const { return ready_; }
  [[nodiscard]] bool isClosed() const { return closed_; }

  // Keeps this controller alive while the pointer is held; empty for a controller that is
  // not owned by a shared pointer (one on the stack, in a test), whose owner ensures that.
  [[nodiscard]] std::shared_ptr<Controller> keepAlive() { return weak_from_this().lock(); }

  // Views that this controller rebuilds by key.
  [[nodiscard]] UpdateNotifier& updates() { return updates_; }
  void update() { updates_.update(); }
  void update(const QStringList& keys) { updates_.update(keys); }

 signals:
  void closed();

 protected:
  virtual void onInit() {}
  virtual void onReady() {}
  virtual void onClose() {}

 private:
  UpdateNotifier updates_;
  bool started_ = false;
  bool ready_ = false;
  bool closed_ = false;
};

}  // namespace reactive
