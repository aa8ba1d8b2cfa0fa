#pragma once

#include "platform/reactive/list_change.h"
#include "platform/reactive/list_signal.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <utility>

namespace reactive {

// A list that reports each insertion, removal, replacement and reset to its subscribers,
// after the list has changed. Operations that change nothing (removing zero items,
// replacing an item by an equal one) report nothing; `reset` always reports.
template <typename T>
class ObservableList final {
 public:
  using Callback = std::function<void(const ListChange&)>;

  ObservableList() : state_(std::make_unique<State>()) {}
  explicit ObservableList(QList<T> items) : ObservableList() { state_->items = std::move(items); }

  [[nodiscard]] const QList<T>& items() const { return state_->items; }
  [[nodiscard]] int size() const { return static_cast<int>(state_->items.size()); }
  [[nodiscard]] bool isEmpty() const { return state_->items.isEmpty(); }
  [[nodiscard]] const T& at(int index) const { return state_->items.at(index); }

  void append(T item) { insert(size(), std::move(item)); }

  void insert(int index, T item) {
    state_->items.insert(index, std::move(item));
    notify({ListChange::Kind::Inserted, index, 1});
  }

  void removeAt(int index, int count = 1) {
    if (count <= 0) {
      return;
    }
    state_->items.remove(index, count);
    notify({ListChange::Kind::Removed, index, count});
  }

  // Removes every item the predicate accepts, reporting each run of neighbours as one removal.
  int removeIf(const std::function<bool(const T&)>& predicate) {
    int removed = 0;
    for (int index = size() - 1; index >= 0;) {
      if (!predicate(at(index))) {
        --index;
        continue;
      }
      int first = index;
      while (first > 0 && predicate(at(first - 1))) {
        --first;
      }
      const int count = index - first + 1;
      removeAt(first, count);
      removed += count;
      index = first - 1;
    }
    return removed;
  }

  void replace(int index, T item) {
    if constexpr (std::equality_comparable<T>) {
      if (state_->items.at(index) == item) {
        return;
      }
    }
    state_->items[index] = std::move(item);
    notify({ListChange::Kind::Replaced, index, 1});
  }

  void reset(QList<T> items) {
    state_->items = std::move(items);
    notify({ListChange::Kind::Reset, 0, size()});
  }

  void clear() { reset({}); }

  // Calls `callback` for every change until `context` is destroyed.
  QMetaObject::Connection subscribe(const QObject* context, Callback callback) const {
    return QObject::connect(&state_->signal, &ListSignal::changed, context, std::move(callback));
  }

  [[nodiscard]] ListSignal* signal() const { return &state_->signal; }

 private:
  struct State {
    QList<T> items;
    mutable ListSignal signal;
  };

  void notify(const ListChange& change) { state_->signal.notify(change); }

  std::unique_ptr<State> state_;
};

}  // namespace reactive
