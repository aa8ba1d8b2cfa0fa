#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>

#include <functional>

namespace engine {

// Posts tasks to an object's thread from any thread. The owner calls detach() before it is
// destroyed; tasks posted after that are dropped, tasks already queued die with the object.
class UiPoster final {
 public:
  explicit UiPoster(QObject* target) : target_(target) {}

  bool post(std::function<void()> task) {
    QMutexLocker lock(&mutex_);
    if (!target_) {
      return false;
    }
    return QMetaObject::invokeMethod(target_, std::move(task), Qt::QueuedConnection);
  }

  void detach() {
    QMutexLocker lock(&mutex_);
    target_ = nullptr;
  }

 private:
  QMutex mutex_;
  QObject* target_;
};

}  // namespace engine
