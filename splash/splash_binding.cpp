#include "splash/splash_binding.h"

namespace splash {

std::vector<SplashBinding::Registration>& SplashBinding::registrations() {
  static std::vector<Registration> list;
  return list;
}

void SplashBinding::dependencies(reactive::ControllerRegistry& registry, const routing::Route&) {
  // A failing registration ends the run with the rest unregistered, as a missing
  // predecessor would; the fixed order prevents it.
  for (const Registration& registration : registrations()) {
    registration(registry);
  }
}

}  // namespace splash
