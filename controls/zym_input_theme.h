#pragma once

#include <QColor>

#include <optional>

namespace zym {

// The colours a theme gives the data-bound inputs. An unset colour (or no such theme at all)
// falls back to the input colours of the installed palette.
struct ZymInputTheme final {
  std::optional<QColor> textColor;
  std::optional<QColor> labelColor;
  std::optional<QColor> hintColor;
  std::optional<QColor> borderColor;
  std::optional<QColor> activeBorderColor;
  std::optional<QColor> clearIconColor;

  friend bool operator==(const ZymInputTheme&, const ZymInputTheme&) = default;
};

}  // namespace zym
