#pragma once

#include "controls/control_options.h"

namespace zelvaro_material_theme {
struct ZelvaroTheme;
}

namespace zelvaro_switch_style {

// The horizontal switch of settings forms: only its two text styles set, in the theme's
// on-surface colour; every other value stays unset so the switch takes it from the palette.
[[nodiscard]] zym::ZymSwitchHorizontalStyle zelvaroSwitchStyle(
    const zelvaro_material_theme::ZelvaroTheme& theme,
    const zym::ControlOptions& palette = zym::ControlOptions::instance());

}  // namespace zelvaro_switch_style
