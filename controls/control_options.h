#pragma once

#include "controls/zym_colors.h"

#include <QColor>
#include <QFont>
#include <QMargins>

#include <chrono>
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
  // Unset after the palette's style: black tracks, red knobs, a grey frame, a 30 by 10
  // track, a 10 by 10 knob, radii 15 (track) and 10 (knob, frame), no knob margin.
  std::optional<QColor> trackColor = std::nullopt;
  std::optional<QColor> trackColorActive = std::nullopt;
  std::optional<QColor> thumbColor = std::nullopt;
  std::optional<QColor> thumbColorActive = std::nullopt;
  std::optional<QColor> frameColor = std::nullopt;
  std::optional<double> trackWidth = std::nullopt;
  std::optional<double> trackHeight = std::nullopt;
  std::optional<double> thumbWidth = std::nullopt;
  std::optional<double> thumbHeight = std::nullopt;
  std::optional<double> trackRadius = std::nullopt;
  std::optional<double> thumbRadius = std::nullopt;
  std::optional<double> frameRadius = std::nullopt;
  std::optional<double> thumbMargin = std::nullopt;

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

// The border kind of the data-bound inputs.
enum class TextFormFieldType { outlineInputBorder, underlineInputBorder };

// The look shared by the controls and most screens. One instance is installed for the whole
// process and read by the controls whenever they build; it is replaced whole, never edited
// in place. Sizes are logical pixels.
class ControlOptions final {
 public:
  // Builds the defaults and installs the shared controls' framework hooks where none is
  // installed yet (installZymControlsHooks).
  ControlOptions();

  double appMaxWidth = 640;  // widest page content and data table
  double appMinWidth = 320;  // narrowest page content, dialogs and sheets
  double borderRadius = 15;  // buttons, inputs, overlays, the snack bar, panels, dividers
  double sizeH4 = 24;        // heading size of screens

  QColor colorMainBack = QColor(0xF3, 0xF5, 0xF7);   // page background
  QColor colorText = QColor(0x1B, 0x1F, 0x24);       // text
  QColor colorModalBack = QColor(0xFF, 0xFF, 0xFF);  // dialogs and menus
  QColor colorSecondary = QColor(0xFF, 0xFF, 0xFF);  // cards
  QColor colorTertiary = QColor(0x5F, 0x6B, 0x7A);   // accents
  QColor colorPrimary = QColor(0x16, 0x6C, 0x2E);    // primary actions: deep pitch green
  QColor colorError = QColor(0xD3, 0x2F, 0x2F);
  QColor colorBase = QColor(0x14, 0x5C, 0x2A);  // chip defaults
  QColor colorNeutral = QColor::fromRgba(0xFFFFFFFF);
  QColor colorSuccess = QColor::fromRgba(0xFF1F8A4B);
  QColor colorWarning = QColor::fromRgba(0xFFC7650A);  // text buttons; yellow cards
  QColor colorOverlay = QColor::fromRgba(0x96000000);
  QColor colorMain = QColor::fromRgba(0xFFE9C82D);      // shared buttons, snack bar, pickers
  QColor colorMainDark = QColor::fromRgba(0xFFC0A322);  // check marks, pickers
  QColor colorGrey = QColor::fromRgba(0xFF4D4D4D);      // secondary texts
  QColor colorNormal = QColor::fromRgba(0xFF1DB45F);
  QColor colorMainText = QColor::fromRgba(0xFF463B0B);  // text and icons on colorMain
  QColor colorMainLighter = QColor::fromRgba(0xFFFFF5C9);
  QColor tableHeaderColor = QColor::fromRgba(0xFFC0A322);
  QColor tableHeaderLinesColor = QColor::fromRgba(0xFFE9C82D);

  QMargins zymButtonMargin = QMargins(5, 5, 5, 5);
  ZymSwitchHorizontalStyle zymSwitchHorizontalStyle = defaultSwitchStyle();

  QMargins zymInputMargin = QMargins(5, 5, 5, 5);
  bool zymInputFilled = false;
  bool zymInputHintAlwaysOnTop = false;
  TextFormFieldType zymInputOutlineBorderType = TextFormFieldType::underlineInputBorder;
  QMargins zymInputContentPadding = QMargins(5, 5, 5, 5);
  QColor zymInputColorLabel = QColor::fromRgba(0xFF000000);
  QColor zymInputTextColor = QColor::fromRgba(0xFF000000);
  QColor zymInputColorFilled = QColor::fromRgba(0x00000000);
  QColor zymInputDynamicListTextColor = QColor::fromRgba(0xFF000000);
  QColor zymInputDynamicListBackColor = QColor::fromRgba(0xFF000000);
  QColor zymInputDynamicListBackSelectedColor = QColor::fromRgba(0xFF000000);
  QColor zymInputHintColor = QColor::fromRgba(0x7A463B0B);
  QColor zymInputBorderColor = QColor::fromRgba(0x7A463B0B);
  QColor zymInputBorderActiveColor = QColor::fromRgba(0xFF463B0B);
  QColor zyminputCloseIconColor = QColor::fromRgba(0xFF463B0B);
  QColor zyminputCloseIconColorHover = QColor::fromRgba(0x7A463B0B);

  // Fixed values of every theme.
  static constexpr double kSize36 = 36, kSize32 = 32, kSize28 = 28, kSize20 = 20, kSize18 = 18,
                          kSize16 = 16, kSize14 = 14, kSize12 = 12, kSize10 = 10, kSize9 = 9;
  static constexpr double kControlHeight = 40;  // the shared button's default height
  static constexpr std::chrono::milliseconds kDuration{500};
  static constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kDialogTitleText = 0xFF212121,
                        kDivider = 0xFF969696, kLightYellow = 0xFFFFF5C9, kLightLilac = 0xFFF2EFFD,
                        kDarkOlive = 0xFF463B0B, kGreen = 0xFF1F8A4B, kDarkGrey = 0xFF373737;

  // The installed palette, built with the defaults on first read.
  [[nodiscard]] static const ControlOptions& instance();
  // Installs a palette in place of the current one.
  static void setInstance(ControlOptions options);

  friend bool operator==(const ControlOptions&, const ControlOptions&) = default;

 private:
  [[nodiscard]] static ZymSwitchHorizontalStyle defaultSwitchStyle();
};

// The installed theme options (ControlOptions::instance).
[[nodiscard]] inline const ControlOptions& zymtheme() { return ControlOptions::instance(); }

// `color` with the alpha `alpha` (0..255).
[[nodiscard]] inline QColor withAlpha(QColor color, int alpha) {
  color.setAlpha(alpha);
  return color;
}

}  // namespace zym
