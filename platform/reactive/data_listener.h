#pragma once

#include "platform/reactive/read_tracking.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace reactive {

// A view whose content its `buildReactive` makes. The content is built once and kept until
// one of the observable values that its last build read changes; then it is built again on
// the next turn of the event loop (several changes in one turn give one rebuild), and the
// subscriptions become exactly the values that this build read. Concrete views call
// `build()` at the end of their constructor.
class DataListener : public QWidget {
  Q_OBJECT

 public:
  ~DataListener() override;

  // The content: the one built last while it is still current, else a new one.
  QWidget* build();

  // The content on screen (possibly stale while a rebuild is pending).
  [[nodiscard]] QWidget* content() const { return shown_; }
  [[nodiscard]] bool isStale() const { return !cached_; }
  // The change signals of the values the last build read (Observable::signal).
  [[nodiscard]] QList<const ChangeSignal*> trackedNotifiers() const;

 protected:
  explicit DataListener(QWidget* parent = nullptr);

  // Makes the content; every observable value it reads is subscribed to.
  virtual QWidget* buildReactive() = 0;

 private:
  QWidget* buildAndListen();
  void onChange();
  void subscribe(ReadTracking::TrackedSet notifiers);
  void unsubscribe();

  QVBoxLayout* layout_;
  QPointer<QWidget> cached_;
  QPointer<QWidget> shown_;
  ReadTracking::TrackedSet trackedNotifiers_;
  std::vector<QMetaObject::Connection> connections_;
  bool rebuildPending_ = false;
};

}  // namespace reactive
