#pragma once

#include "controls/control_options.h"

#include <QColor>

namespace zelvaro_material_theme {
struct ZelvaroTheme;
}

namespace zelvaro_filter_chips_style {

// The chip style of list screens: the palette's chip colours, with each text colour made
// readable on its chip as it stands on the page. An unreadable unselected text moves toward
// the fallback only as far as it must (the nearest of 20 steps), so it stays muted.
[[nodiscard]] zym::ZymFilterChipsStyle buildZelvaroFilterChipsStyle(
    const QColor& pageBackground,
    const zym::ControlOptions& palette = zym::ControlOptions::instance());
// The same on the theme's page background.
[[nodiscard]] zym::ZymFilterChipsStyle buildZelvaroFilterChipsStyle(
    const zelvaro_material_theme::ZelvaroTheme& theme,
    const zym::ControlOptions& palette = zym::ControlOptions::instance());

}  // namespace zelvaro_filter_chips_style
