#include "theme/zelvaro_switch_style.h"

#include "theme/zelvaro_material_theme.h"

namespace zelvaro_switch_style {

zym::ZymSwitchHorizontalStyle zelvaroSwitchStyle(const zelvaro_material_theme::ZelvaroTheme& theme,
                                                 const zym::ControlOptions& palette) {
  const zym::ZymSwitchHorizontalStyle resolved = palette.zymSwitchHorizontalStyle.style(palette);
  const QColor& onSurface = theme.colorScheme.onSurface;
  zym::ZymSwitchHorizontalStyle style;
  style.offTextStyle = resolved.offTextStyle->withColor(onSurface);
  style.onTextStyle = resolved.onTextStyle->withColor(onSurface);
  return style;
}

}  // namespace zelvaro_switch_style
