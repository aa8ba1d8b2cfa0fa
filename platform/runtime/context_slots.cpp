#include "platform/runtime/context_slots.h"

namespace runtime {

namespace {

ContextSlots*& currentSlots() {
  static ContextSlots* set = nullptr;
  return set;
}

}  // namespace

ContextSlots::ContextSlots() = default;

ContextSlots::~ContextSlots() {
  // Newest first: a slot made later may use one made earlier while it goes.
  while (!slots_.empty()) slots_.pop_back();
}

ContextSlots::Slot* ContextSlots::find(std::type_index key) const {
  for (const auto& [slotKey, slot] : slots_) {
    if (slotKey == key) return slot.get();
  }
  return nullptr;
}

ContextSlots& ContextSlots::processDefault() {
  static ContextSlots* const set = new ContextSlots();
  return *set;
}

ContextSlots& ContextSlots::current() {
  ContextSlots* set = currentSlots();
  return set != nullptr ? *set : processDefault();
}

ContextSlots* ContextSlots::makeCurrent(ContextSlots* set) {
  return std::exchange(currentSlots(), set);
}

}  // namespace runtime
