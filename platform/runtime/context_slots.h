#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace runtime {

// The mutable state of one context: one object per type, value-initialised on first use and
// destroyed with the set, newest first. Layers keep here what would otherwise be a
// process-wide static, so that each test can start from a fresh set and the local back-end
// can keep its own beside the client's. `zym::ZymDataContext` owns a set and makes it
// current; layers that cannot name that class (it lives above them) reach the set through
// current().
class ContextSlots final {
 public:
  ContextSlots();
  ~ContextSlots();
  ContextSlots(const ContextSlots&) = delete;
  ContextSlots& operator=(const ContextSlots&) = delete;

  // The object of type T of this set, made on first use.
  template <class T>
  [[nodiscard]] T& get() {
    const std::type_index key(typeid(T));
    if (Slot* found = find(key)) return static_cast<Holder<T>*>(found)->value;
    auto holder = std::make_unique<Holder<T>>();
    T& value = holder->value;
    slots_.emplace_back(key, std::move(holder));
    return value;
  }

  // The set in use: the one made current last, else the process's own (made on first use
  // and never destroyed, so late static destructors can still reach it).
  [[nodiscard]] static ContextSlots& current();
  // Makes `set` current (null: the process's own again); returns the one current before
  // (null when it was the process's own).
  static ContextSlots* makeCurrent(ContextSlots* set);
  [[nodiscard]] static ContextSlots& processDefault();

 private:
  struct Slot {
    virtual ~Slot() = default;
  };
  template <class T>
  struct Holder final : Slot {
    T value{};
  };

  [[nodiscard]] Slot* find(std::type_index key) const;

  // A handful of entries: a linear search beats hashing.
  std::vector<std::pair<std::type_index, std::unique_ptr<Slot>>> slots_;
};

}  // namespace runtime
