#pragma once

#include <QColor>
#include <QFont>

#include <optional>

namespace zym {

// A font with its colour, as the shared controls draw their texts.
struct ZymTextStyle final {
  QFont font;
  QColor color;

  [[nodiscard]] ZymTextStyle withColor(const QColor& value) const { return {font, value}; }
  friend bool operator==(const ZymTextStyle&, const ZymTextStyle&) = default;
};

class ControlOptions;

// The horizontal two-state switch of settings forms. Unset values come from the palette.
struct ZymSwitchHorizontalStyle final {
  std::optional<ZymTextStyle> offTextStyle;
  std::optional<ZymTextStyle> onTextStyle;

  // Each unset value taken from the switch style of `palette`; a text style still unset
  // becomes a plain one.
  [[nodiscard]] ZymSwitchHorizontalStyle style(const ControlOptions& palette) const;
  // As above against the installed palette.
  [[nodiscard]] ZymSwitchHorizontalStyle style() const;

  friend bool operator==(const ZymSwitchHorizontalStyle&,
                         const ZymSwitchHorizontalStyle&) = default;
};

// The colours of the filter chips of list screens; a selected chip draws with the three
// selected colours, an unselected one with the three unselected colours.
struct ZymFilterChipsStyle final {
  std::optional<QColor> selectedBackground;
  std::optional<QColor> unselectedBackground;
  std::optional<QColor> selectedText;
  std::optional<QColor> unselectedText;
  std::optional<QColor> selectedBorder;
  std::optional<QColor> unselectedBorder;

  // Every unset colour filled from `palette`: selected background the shade 100 of colorBase,
  // unselected background colorSecondary, selected text colorBase, unselected text
  // colorTertiary, borders transparent.
  [[nodiscard]] ZymFilterChipsStyle style(const ControlOptions& palette) const;
  [[nodiscard]] ZymFilterChipsStyle style() const;

  friend bool operator==(const ZymFilterChipsStyle&, const ZymFilterChipsStyle&) = default;
};

// Shades of a palette colour.
namespace MaterialColors {
// Tone 0 of the colour's tonal palette: black.
[[nodiscard]] QColor c0(const QColor& color);
// Tone 100 of the colour's tonal palette: white.
[[nodiscard]] QColor c100(const QColor& color);
}  // namespace MaterialColors

// The palette of the shared controls. One instance is installed for the whole process and
// read by the controls whenever they build; it is replaced whole, never edited in place.
class ControlOptions final {
 public:
  QColor colorMainBack = QColor(0xF3, 0xF5, 0xF7);   // page background
  QColor colorText = QColor(0x1B, 0x1F, 0x24);       // text
  QColor colorModalBack = QColor(0xFF, 0xFF, 0xFF);  // dialogs and menus
  QColor colorSecondary = QColor(0xFF, 0xFF, 0xFF);  // cards
  QColor colorTertiary = QColor(0x5F, 0x6B, 0x7A);   // accents
  QColor colorPrimary = QColor(0x16, 0x6C, 0x2E);    // primary actions: deep pitch green
  QColor colorError = QColor(0xD3, 0x2F, 0x2F);
  QColor colorBase = QColor(0x14, 0x5C, 0x2A);  // chip defaults
  ZymSwitchHorizontalStyle zymSwitchHorizontalStyle = defaultSwitchStyle();

  // The installed palette.
  [[nodiscard]] static const ControlOptions& instance();
  // Installs a palette in place of the current one.
  static void setInstance(ControlOptions options);

  friend bool operator==(const ControlOptions&, const ControlOptions&) = default;

 private:
  [[nodiscard]] static ZymSwitchHorizontalStyle defaultSwitchStyle();
};

}  // namespace zym
