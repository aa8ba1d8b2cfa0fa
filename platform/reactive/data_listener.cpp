#include "platform/reactive/data_listener.h"

#include "platform/reactive/queued_once.h"

#include <QVBoxLayout>

namespace reactive {
namespace {

// Closes the scope a build opened even when the build throws, so that later reads are not
// recorded into a scope nobody will close.
class TrackingScope final {
 public:
  TrackingScope() { ReadTracking::startTracking(); }
  ~TrackingScope() {
    if (open_) {
      ReadTracking::stopTracking();
    }
  }
  TrackingScope(const TrackingScope&) = delete;
  TrackingScope& operator=(const TrackingScope&) = delete;

  ReadTracking::TrackedSet close() {
    open_ = false;
    return ReadTracking::stopTracking();
  }

 private:
  bool open_ = true;
};

}  // namespace

DataListener::DataListener(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
}

DataListener::~DataListener() { unsubscribe(); }

QWidget* DataListener::build() {
  rebuildPending_ = false;
  if (cached_) {
    return cached_;
  }
  return buildAndListen();
}

QList<const ChangeSignal*> DataListener::trackedNotifiers() const {
  QList<const ChangeSignal*> result;
  for (const auto& notifier : trackedNotifiers_) {
    if (notifier) {
      result.append(notifier.data());
    }
  }
  return result;
}

QWidget* DataListener::buildAndListen() {
  ReadTracking::TrackedSet previous = trackedNotifiers_;
  unsubscribe();
  QWidget* content = nullptr;
  try {
    TrackingScope scope;
    content = buildReactive();
    subscribe(scope.close());
  } catch (...) {
    // The old content stays, and with it what it listens to, so a later change retries.
    subscribe(std::move(previous));
    throw;
  }
  // The old content may be the sender of the change (a button's handler): deleted later.
  if (shown_ && shown_ != content) {
    layout_->removeWidget(shown_);
    shown_->hide();
    shown_->deleteLater();
  }
  if (content && content != shown_) {
    layout_->addWidget(content);
  }
  cached_ = content;
  shown_ = content;
  return content;
}

void DataListener::onChange() {
  cached_ = nullptr;
  // A build meanwhile clears the flag and so cancels this one.
  runOnceOnNextTurn(this, rebuildPending_, [this] { build(); });
}

void DataListener::subscribe(ReadTracking::TrackedSet notifiers) {
  trackedNotifiers_ = std::move(notifiers);
  for (const auto& notifier : trackedNotifiers_) {
    if (notifier) {
      connections_.push_back(
          connect(notifier.data(), &ChangeSignal::changed, this, &DataListener::onChange));
    }
  }
}

void DataListener::unsubscribe() {
  for (const auto& connection : connections_) {
    disconnect(connection);
  }
  connections_.clear();
  trackedNotifiers_.clear();
}

}  // namespace reactive
