#include "theme/zelvaro_filter_chips_style.h"

#include "theme/zelvaro_material_theme.h"

namespace zelvaro_filter_chips_style {
namespace {

using zelvaro_material_theme::_contrast;
using zelvaro_material_theme::composite;

constexpr double kReadable = 4.5;
constexpr int kSteps = 20;

QColor mix(const QColor& from, const QColor& to, double t) {
  const auto lerp = [t](double a, double b) { return static_cast<float>(a + (b - a) * t); };
  QColor result;
  result.setRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                 lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
  return result;
}

QColor readable(const QColor& color, const QColor& chipBackground, const QColor& pageBackground,
                const QColor& paletteText, bool muted = false) {
  const QColor effective = composite(chipBackground, pageBackground);
  if (_contrast(color, effective) >= kReadable) return color;
  QColor fallback = paletteText;
  if (_contrast(fallback, effective) < kReadable) {
    const QColor black(0, 0, 0);
    const QColor white(0xFF, 0xFF, 0xFF);
    fallback = _contrast(black, effective) >= _contrast(white, effective) ? black : white;
  }
  if (!muted) return fallback;
  for (int i = 1; i <= kSteps; ++i) {
    const QColor candidate = mix(color, fallback, static_cast<double>(i) / kSteps);
    if (_contrast(candidate, effective) >= kReadable) return candidate;
  }
  return fallback;
}

}  // namespace

zym::ZymFilterChipsStyle buildZelvaroFilterChipsStyle(const QColor& pageBackground,
                                                      const zym::ControlOptions& palette) {
  const zym::ZymFilterChipsStyle resolved = zym::ZymFilterChipsStyle{}.style(palette);
  zym::ZymFilterChipsStyle chips = resolved;
  chips.selectedText = readable(*resolved.selectedText, *resolved.selectedBackground,
                                pageBackground, palette.colorText);
  chips.unselectedText = readable(*resolved.unselectedText, *resolved.unselectedBackground,
                                  pageBackground, palette.colorText, true);
  return chips;
}

zym::ZymFilterChipsStyle buildZelvaroFilterChipsStyle(
    const zelvaro_material_theme::ZelvaroTheme& theme, const zym::ControlOptions& palette) {
  return buildZelvaroFilterChipsStyle(theme.components.scaffoldBackground, palette);
}

}  // namespace zelvaro_filter_chips_style
