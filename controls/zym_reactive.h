#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <concepts>
#include <functional>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace zym {

// A notifier whose reads are recorded while a tracking scope is open, so that a view can
// subscribe to exactly the notifiers its build read. Scopes nest; only the innermost one
// records, so a view built inside another view's build keeps its reads to itself.
// UI thread only: the scope stack is shared by every view.
class TrackedNotifierBase : public QObject {
  Q_OBJECT

 public:
  // Notifiers read in one scope, each once, in the order of their first read.
  using TrackedSet = QList<QPointer<const TrackedNotifierBase>>;

  static void startTracking();
  // Closes the innermost scope and returns what it read; an empty set when none is open.
  static TrackedSet stopTracking();
  [[nodiscard]] static int openScopes();

 signals:
  void changed();

 protected:
  explicit TrackedNotifierBase(QObject* parent = nullptr) : QObject(parent) {}

  // Records this notifier in the innermost open scope, if any.
  void track() const;
};

// A value that notifies when a different value is stored, and whose reads are tracked.
template <typename T>
class TrackedNotifier final : public TrackedNotifierBase {
 public:
  explicit TrackedNotifier(T initial = T{}, QObject* parent = nullptr)
      : TrackedNotifierBase(parent), value_(std::move(initial)) {}

  [[nodiscard]] const T& value() const {
    track();
    return value_;
  }

  // Returns true (and notifies) when the value changed; types without == always notify.
  bool setValue(T value) {
    if constexpr (std::equality_comparable<T>) {
      if (value_ == value) {
        return false;
      }
    }
    value_ = std::move(value);
    emit changed();
    return true;
  }

 private:
  T value_;
};

// A view whose content its `buildReactive` makes. The content is built once and kept until
// one of the notifiers that its last build read changes; then it is built again on the next
// turn of the event loop (several changes in one turn give one rebuild), and the
// subscriptions become exactly the notifiers that this build read. Concrete views call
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
  [[nodiscard]] QList<const TrackedNotifierBase*> trackedNotifiers() const;

 protected:
  explicit DataListener(QWidget* parent = nullptr);

  // Makes the content; every tracked notifier it reads is subscribed to.
  virtual QWidget* buildReactive() = 0;

 private:
  QWidget* buildAndListen();
  void onChange();
  void subscribe(TrackedNotifierBase::TrackedSet notifiers);
  void unsubscribe();

  QVBoxLayout* layout_;
  QPointer<QWidget> cached_;
  QPointer<QWidget> shown_;
  TrackedNotifierBase::TrackedSet trackedNotifiers_;
  std::vector<QMetaObject::Connection> connections_;
  bool rebuildPending_ = false;
};

// A DataListener whose content comes from a callback.
class TrackedBuilder final : public DataListener {
  Q_OBJECT

 public:
  using Builder = std::function<QWidget*()>;

  explicit TrackedBuilder(Builder builder, QWidget* parent = nullptr);

  // Used from the next rebuild on: a new builder alone does not replace the content.
  void setBuilder(Builder builder) { builder_ = std::move(builder); }

 protected:
  QWidget* buildReactive() override;

 private:
  Builder builder_;
};

}  // namespace zym
