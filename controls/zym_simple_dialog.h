#pragma once

#include "platform/routing/overlay_host.h"

#include <QCoroTask>
#include <QString>

namespace zym {

// A dialog with a text and an "OK" button; completes when the user has confirmed it (or it
// was closed otherwise).
[[nodiscard]] QCoro::Task<> showZymSimpleDialog(
    QString text, routing::OverlayHost host = routing::activeNavigatorHost());

}  // namespace zym
