#include "controls/control_options.h"

#include "controls/zym_framework_hooks.h"

#include <utility>

namespace zym {
namespace {

ControlOptions& installed() {
  static ControlOptions options;
  return options;
}

QFont switchFont(int weight) {
  QFont font;
  font.setPixelSize(14);
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

}  // namespace

ControlOptions::ControlOptions() { installZymControlsHooks(); }

ZymSwitchHorizontalStyle ZymSwitchHorizontalStyle::style(const ControlOptions& palette) const {
  const ZymSwitchHorizontalStyle& fallback = palette.zymSwitchHorizontalStyle;
  ZymSwitchHorizontalStyle resolved = *this;
  if (!resolved.offTextStyle) resolved.offTextStyle = fallback.offTextStyle;
  if (!resolved.onTextStyle) resolved.onTextStyle = fallback.onTextStyle;
  if (!resolved.offTextStyle) resolved.offTextStyle = ZymTextStyle{};
  if (!resolved.onTextStyle) resolved.onTextStyle = ZymTextStyle{};
  const auto fill = [](auto& value, const auto& fromPalette, auto last) {
    if (!value) value = fromPalette;
    if (!value) value = last;
  };
  fill(resolved.trackColor, fallback.trackColor, QColor(Qt::black));
  fill(resolved.trackColorActive, fallback.trackColorActive, QColor(Qt::black));
  fill(resolved.thumbColor, fallback.thumbColor, QColor(Qt::red));
  fill(resolved.thumbColorActive, fallback.thumbColorActive, QColor(Qt::red));
  fill(resolved.frameColor, fallback.frameColor, QColor(Qt::gray));
  fill(resolved.trackWidth, fallback.trackWidth, 30.0);
  fill(resolved.trackHeight, fallback.trackHeight, 10.0);
  fill(resolved.thumbWidth, fallback.thumbWidth, 10.0);
  fill(resolved.thumbHeight, fallback.thumbHeight, 10.0);
  fill(resolved.trackRadius, fallback.trackRadius, 15.0);
  fill(resolved.thumbRadius, fallback.thumbRadius, 10.0);
  fill(resolved.frameRadius, fallback.frameRadius, 10.0);
  fill(resolved.thumbMargin, fallback.thumbMargin, 0.0);
  return resolved;
}

ZymSwitchHorizontalStyle ZymSwitchHorizontalStyle::style() const {
  return style(ControlOptions::instance());
}

ZymFilterChipsStyle ZymFilterChipsStyle::style(const ControlOptions& palette) const {
  ZymFilterChipsStyle resolved = *this;
  resolved.selectedBackground =
      selectedBackground.value_or(MaterialColors::c100(palette.colorBase));
  resolved.unselectedBackground = unselectedBackground.value_or(palette.colorSecondary);
  resolved.selectedText = selectedText.value_or(palette.colorBase);
  resolved.unselectedText = unselectedText.value_or(palette.colorTertiary);
  resolved.selectedBorder = selectedBorder.value_or(QColor(Qt::transparent));
  resolved.unselectedBorder = unselectedBorder.value_or(QColor(Qt::transparent));
  return resolved;
}

ZymFilterChipsStyle ZymFilterChipsStyle::style() const { return style(ControlOptions::instance()); }

const ControlOptions& ControlOptions::instance() { return installed(); }

void ControlOptions::setInstance(ControlOptions options) { installed() = std::move(options); }

ZymSwitchHorizontalStyle ControlOptions::defaultSwitchStyle() {
  ZymSwitchHorizontalStyle style;
  style.offTextStyle = ZymTextStyle{switchFont(500), QColor(0x5F, 0x6B, 0x7A)};
  style.onTextStyle = ZymTextStyle{switchFont(600), QColor(0xFF, 0xFF, 0xFF)};
  return style;
}

}  // namespace zym
