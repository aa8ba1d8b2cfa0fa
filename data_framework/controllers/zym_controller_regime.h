#pragma once

#include <QString>

namespace zym {

// Whether a list is open for looking (view) or for choosing an item (selection).
enum class ZymControllerRegime { view, selection };

// "ZymControllerRegime.view" / "ZymControllerRegime.selection".
[[nodiscard]] QString toString(ZymControllerRegime regime);

}  // namespace zym
