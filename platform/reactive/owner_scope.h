#pragma once

#include "platform/reactive/controller_registry.h"

#include <optional>

namespace reactive {

// Makes `owner` the registry's active owner for the scope's life, so that route-scoped
// controllers put meanwhile (by a route's bindings and page builder) belong to it.
class OwnerScope final {
 public:
  OwnerScope(ControllerRegistry& registry, ControllerRegistry::Owner owner)
      : registry_(registry), previous_(registry.activeOwner()) {
    registry_.setActiveOwner(owner);
  }
  ~OwnerScope() { registry_.setActiveOwner(previous_); }
  OwnerScope(const OwnerScope&) = delete;
  OwnerScope& operator=(const OwnerScope&) = delete;

 private:
  ControllerRegistry& registry_;
  std::optional<ControllerRegistry::Owner> previous_;
};

}  // namespace reactive
