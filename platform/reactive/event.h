#pragma once

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace reactive {

// A broadcast to handlers in the order they subscribed. A handler subscribed during a
// broadcast is first called by the next one; a handler unsubscribed during a broadcast (by
// itself or an earlier handler) is not called any more, not even by the running one.
// Handlers may destroy the event from inside a broadcast; the broadcast then stops.
template <typename... Args>
class Event final {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = quint64;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { *alive_ = false; }

  Id subscribe(Handler handler) { return add(std::move(handler), nullptr, false); }

  // The handler is dropped when `context` is destroyed.
  Id subscribe(const QObject* context, Handler handler) {
    return add(std::move(handler), context, true);
  }

  // Returns false when the id was not subscribed (any more).
  bool unsubscribe(Id id) {
    const auto found = find(id);
    if (found == subscribers_.end()) {
      return false;
    }
    subscribers_.erase(found);
    return true;
  }

  void broadcast(Args... args) {
    std::vector<Id> order;
    order.reserve(subscribers_.size());
    for (const Subscriber& subscriber : subscribers_) {
      order.push_back(subscriber.id);
    }
    const std::shared_ptr<bool> alive = alive_;
    for (const Id id : order) {
      const auto found = find(id);
      if (found == subscribers_.end()) {
        continue;
      }
      if (found->bound && found->context.isNull()) {
        subscribers_.erase(found);
        continue;
      }
      // A copy: the handler may unsubscribe itself while it runs.
      const Handler handler = found->handler;
      handler(args...);
      if (!*alive) {
        return;
      }
    }
  }

  [[nodiscard]] int subscriberCount() const {
    return static_cast<int>(
        std::count_if(subscribers_.begin(), subscribers_.end(),
                      [](const Subscriber& s) { return !s.bound || s.context; }));
  }

 private:
  struct Subscriber {
    Id id;
    Handler handler;
    QPointer<const QObject> context;
    bool bound;
  };

  Id add(Handler handler, const QObject* context, bool bound) {
    const Id id = ++lastId_;
    subscribers_.push_back(Subscriber{id, std::move(handler), context, bound});
    return id;
  }

  typename std::vector<Subscriber>::iterator find(Id id) {
    return std::find_if(subscribers_.begin(), subscribers_.end(),
                        [id](const Subscriber& s) { return s.id == id; });
  }

  std::vector<Subscriber> subscribers_;
  Id lastId_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace reactive
