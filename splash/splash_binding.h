#pragma once

#include "platform/reactive/controller_registry.h"
#include "platform/routing/binding.h"

#include <functional>
#include <memory>
#include <vector>

namespace splash {

// The binding of the splash route "/" (and of the routes that rely on the same controllers):
// registers the application's long-lived controllers in their fixed order, each for the life
// of the process. A controller already registered stays as it is, so entering such a route
// again adds only what is missing. The list holds the controllers that exist so far; each
// subsystem adds its own in the order the start-up needs.
class SplashBinding final : public routing::Binding {
 public:
  // One entry of the list: registers one controller unless it is there.
  using Registration = std::function<void(reactive::ControllerRegistry&)>;

  void dependencies(reactive::ControllerRegistry& registry, const routing::Route& route) override;

  // The registration list, in order.
  [[nodiscard]] static std::vector<Registration>& registrations();

  // A registration of T, made by `make` (which may look up controllers registered before).
  template <std::derived_from<reactive::Controller> T>
  [[nodiscard]] static Registration permanent(
      std::function<std::unique_ptr<T>(reactive::ControllerRegistry&)> make) {
    return [make = std::move(make)](reactive::ControllerRegistry& registry) {
      if (registry.contains<T>()) {
        return;
      }
      registry.put(make(registry), {}, reactive::Lifetime::Permanent);
    };
  }
};

}  // namespace splash
