#pragma once

#include "platform/reactive/controller.h"
#include "platform/reactive/lifetime.h"

#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace reactive {

// Controllers found by type and an optional tag. A controller is started when it is put (a
// lazy one when it is first found) and closed when it is removed or when the route that owns
// it is released. Several controllers may be registered under the same type and tag (the
// same route pushed twice): `find` sees the newest, and the older one is seen again once
// the newer has gone.
class ControllerRegistry final {
 public:
  using Owner = quint64;

  ControllerRegistry() = default;
  ControllerRegistry(const ControllerRegistry&) = delete;
  ControllerRegistry& operator=(const ControllerRegistry&) = delete;
  // Closes every controller, newest first.
  ~ControllerRegistry();

  // The registry of the program's screens.
  static ControllerRegistry& instance();

  template <std::derived_from<Controller> T>
  T& put(std::unique_ptr<T> controller, const QString& tag = {},
         Lifetime lifetime = Lifetime::Route) {
    T& stored = *controller;
    insert(typeid(T), tag, lifetime, std::shared_ptr<Controller>(std::move(controller)), {});
    return stored;
  }

  // Registers a factory; the controller is made and started on the first `find`.
  template <std::derived_from<Controller> T>
  void putLazy(std::function<std::unique_ptr<T>()> factory, const QString& tag = {},
               Lifetime lifetime = Lifetime::Route) {
    insert(typeid(T), tag, lifetime, nullptr,
           [factory = std::move(factory)]() -> std::shared_ptr<Controller> { return factory(); });
  }

  // The newest controller of exactly type T with this tag, or nullptr.
  template <std::derived_from<Controller> T>
  [[nodiscard]] T* find(const QString& tag = {}) {
    return static_cast<T*>(lookup(typeid(T), tag));
  }

  // As find, but a missing controller is an error (runtime::StateError).
  template <std::derived_from<Controller> T>
  [[nodiscard]] T& get(const QString& tag = {}) {
    return *static_cast<T*>(require(typeid(T), tag));
  }

  // Whether one is registered, lazy ones included (none is made).
  template <std::derived_from<Controller> T>
  [[nodiscard]] bool contains(const QString& tag = {}) const {
    return indexOf(typeid(T), tag).has_value();
  }

  // Closes and drops the newest controller of type T with this tag. A permanent one is
  // removed only with `force`. Returns whether one was removed.
  template <std::derived_from<Controller> T>
  bool remove(const QString& tag = {}, bool force = false) {
    return erase(typeid(T), tag, force);
  }

  // Controllers put with Lifetime::Route belong to the active owner (see OwnerScope).
  [[nodiscard]] std::optional<Owner> activeOwner() const { return activeOwner_; }
  void setActiveOwner(std::optional<Owner> owner) { activeOwner_ = owner; }

  // Takes out every controller of `owner`, closes them newest first and hands them over, so
  // that the caller decides when they are destroyed (after the screen that uses them).
  [[nodiscard]] std::vector<std::shared_ptr<Controller>> release(Owner owner);

  [[nodiscard]] int size() const { return static_cast<int>(entries_.size()); }

 private:
  using Factory = std::function<std::shared_ptr<Controller>()>;

  struct Entry {
    quint64 serial;
    std::type_index type;
    QString tag;
    std::optional<Owner> owner;
    bool permanent;
    std::shared_ptr<Controller> controller;
    Factory factory;
  };

  void insert(std::type_index type, const QString& tag, Lifetime lifetime,
              std::shared_ptr<Controller> controller, Factory factory);
  [[nodiscard]] std::optional<std::size_t> indexOf(std::type_index type, const QString& tag) const;
  [[nodiscard]] std::optional<std::size_t> indexOfSerial(quint64 serial) const;
  Controller* lookup(std::type_index type, const QString& tag);
  Controller* require(std::type_index type, const QString& tag);
  bool erase(std::type_index type, const QString& tag, bool force);

  std::vector<Entry> entries_;
  std::optional<Owner> activeOwner_;
  quint64 lastSerial_ = 0;
};

}  // namespace reactive
