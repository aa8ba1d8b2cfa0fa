#include "observability/boot_clock.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace observability {
namespace {

class QtBootTimer final : public BootTimer {
 public:
  QtBootTimer(std::chrono::milliseconds delay, std::function<void()> callback)
      : timer_(new QTimer) {
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, timer_, [callback = std::move(callback)] {
      // The callback may cancel or replace its own timer; keep a copy alive while it runs.
      const std::function<void()> run = callback;
      run();
    });
    timer_->start(delay);
  }
  ~QtBootTimer() override { cancel(); }

  void cancel() override {
    if (timer_) {
      timer_->stop();
      timer_->deleteLater();
      timer_ = nullptr;
    }
  }

 private:
  QPointer<QTimer> timer_;
};

class ManualTimer final : public BootTimer {
 public:
  using Due = std::multimap<qint64, std::pair<quint64, std::function<void()>>>;

  ManualTimer(std::weak_ptr<void> owner, Due* due, quint64 id)
      : owner_(owner), due_(due), id_(id) {}
  ~ManualTimer() override { cancel(); }

  void cancel() override {
    if (owner_.expired()) {
      return;
    }
    for (auto it = due_->begin(); it != due_->end(); ++it) {
      if (it->second.first == id_) {
        due_->erase(it);
        return;
      }
    }
  }

 private:
  std::weak_ptr<void> owner_;
  Due* due_;
  quint64 id_;
};

}  // namespace

QDateTime SystemBootClock::now() const { return QDateTime::currentDateTimeUtc(); }

std::unique_ptr<BootTimer> SystemBootClock::schedule(std::chrono::milliseconds delay,
                                                     std::function<void()> callback) {
  return std::make_unique<QtBootTimer>(delay, std::move(callback));
}

ManualBootClock::ManualBootClock(QDateTime start) : now_(std::move(start)) {}

std::unique_ptr<BootTimer> ManualBootClock::schedule(std::chrono::milliseconds delay,
                                                     std::function<void()> callback) {
  const quint64 id = ++shared_->lastId;
  shared_->due.emplace(now_.toMSecsSinceEpoch() + delay.count(),
                       std::make_pair(id, std::move(callback)));
  return std::make_unique<ManualTimer>(std::shared_ptr<void>(shared_, shared_.get()), &shared_->due,
                                       id);
}

void ManualBootClock::advance(std::chrono::milliseconds step) {
  const qint64 target = now_.toMSecsSinceEpoch() + step.count();
  while (!shared_->due.empty() && shared_->due.begin()->first <= target) {
    auto first = shared_->due.begin();
    now_ =
        QDateTime::fromMSecsSinceEpoch(std::max(first->first, now_.toMSecsSinceEpoch()), Qt::UTC);
    const std::function<void()> callback = std::move(first->second.second);
    shared_->due.erase(first);
    callback();
  }
  now_ = QDateTime::fromMSecsSinceEpoch(target, Qt::UTC);
}

void ManualBootClock::skip(std::chrono::milliseconds step) { now_ = now_.addMSecs(step.count()); }

int ManualBootClock::pending() const { return static_cast<int>(shared_->due.size()); }

}  // namespace observability
