#pragma once

#include <QWidget>

#include <functional>

namespace routing {

// Where snack bars and dialogs appear: the widget they are shown over.
using OverlayHost = std::function<QWidget*()>;

// The active navigator (Navigator::active), or none.
[[nodiscard]] OverlayHost activeNavigatorHost();

}  // namespace routing
