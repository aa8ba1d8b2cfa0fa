#include "platform/routing/overlay_host.h"

#include "platform/routing/navigator.h"

namespace routing {

OverlayHost activeNavigatorHost() {
  return [] { return static_cast<QWidget*>(Navigator::active()); };
}

}  // namespace routing
