#pragma once

#include "controls/control_options.h"
#include "controls/zym_input_theme.h"
#include "platform/reactive/observable.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

// The theme of the whole UI built from the installed palette. Its rule is readability: every
// foreground is measured against the surfaces it stands on with the WCAG 2 contrast ratio,
// and a palette colour that misses the target is replaced or adjusted.
namespace zelvaro_material_theme {

// ---- Colour arithmetic ----
// Source-over compositing of `foreground` onto `background`; opaque when the background is.
[[nodiscard]] QColor composite(const QColor& foreground, const QColor& background);
// The colour with its alpha replaced (not multiplied) by `alpha` (0 to 1).
[[nodiscard]] QColor withAlpha(const QColor& color, double alpha);
// WCAG 2 relative luminance of the colour's channels (alpha ignored).
[[nodiscard]] double relativeLuminance(const QColor& color);
// The WCAG 2 contrast ratio of the foreground, composited onto the background, against the
// background; at least 1.
[[nodiscard]] double _contrast(const QColor& foreground, const QColor& background);
// The colour when it reaches 4.5:1 on the background, else black or white, whichever
// contrasts more (black on a tie).
[[nodiscard]] QColor _readable(const QColor& color, const QColor& background);

enum class Brightness { light, dark };
// Light for a light background, dark for a dark one.
[[nodiscard]] Brightness estimateBrightness(const QColor& background);

// The three surfaces foregrounds are measured on, and the text colour that decides whether
// an adjusted colour is lightened or darkened.
struct ThemeSurfaces final {
  QColor pageBackground;
  QColor dialogSurface;
  QColor cardSurface;
  QColor text;
};

// The colour when it reaches `target` on all three surfaces; else the first of 100 steps of
// HSL lightness toward white (light text) or black (dark text) that does; else the text.
[[nodiscard]] QColor tonalForeground(const QColor& color, double target,
                                     const ThemeSurfaces& surfaces);
// The colour when it reaches 4.5:1 on all three surfaces, else the text.
[[nodiscard]] QColor commonForeground(const QColor& color, const ThemeSurfaces& surfaces);

// The colours the theme derives from the palette, in the order they are computed.
struct DerivedColors final {
  QColor paletteText;  // colorText as the palette gives it
  QColor pageBackground;
  QColor text;
  QColor dialogSurface;
  QColor cardSurface;
  QColor accent3;
  QColor accent45;
  QColor selectionBlue;
  QColor primary;
  QColor onPrimary;
  QColor primary3;
  QColor dialBackground;
  QColor error;
  QColor onError;
  QColor onSecondary;
  QColor onInverse;
  QColor commonForeground;
  QColor outlineVariant;
  QColor rangeSelection;
  QColor textSelection;
  Brightness brightness = Brightness::light;

  [[nodiscard]] ThemeSurfaces surfaces() const {
    return {pageBackground, dialogSurface, cardSurface, text};
  }
};

[[nodiscard]] DerivedColors deriveColors(const zym::ControlOptions& palette);

// The state set of a control.
struct ControlStates final {
  bool selected = false;
  bool disabled = false;
};

// Colours that follow a control's state.
class StateColors final {
 public:
  explicit StateColors(DerivedColors colors) : colors_(std::move(colors)) {}

  [[nodiscard]] QColor fill(ControlStates states) const;
  [[nodiscard]] QColor checkBoxFill(ControlStates states) const;
  // The border of a check box: colour `fill`, width 2.
  [[nodiscard]] QColor checkBoxSide(ControlStates states) const { return fill(states); }
  static constexpr double kCheckBoxSideWidth = 2.0;
  [[nodiscard]] QColor switchTrack(ControlStates states) const;
  [[nodiscard]] QColor dayForeground(ControlStates states) const;
  [[nodiscard]] QColor dayBackground(ControlStates states) const;
  [[nodiscard]] QColor dialText(ControlStates states) const;
  [[nodiscard]] QColor hourMinuteBox(ControlStates states) const;

 private:
  DerivedColors colors_;
};

// The roles of a Material colour scheme.
struct ColorScheme final {
  Brightness brightness = Brightness::light;
  QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
  QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
  QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
  QColor error, onError, errorContainer, onErrorContainer;
  QColor surface, onSurface, onSurfaceVariant;
  QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
      surfaceContainerHighest;
  QColor inverseSurface, onInverseSurface, inversePrimary;
  QColor outline, outlineVariant, shadow, scrim, surfaceTint;
};

// The seed-based scheme the theme starts from.
[[nodiscard]] ColorScheme seedColorScheme(const QColor& seed, Brightness brightness);

struct TextStyle final {
  QString family;
  double size = 14;
  int weight = 400;
  std::optional<double> letterSpacing;  // none: the font's own
  std::optional<double> height;         // line height as a multiple of the size; none: natural
  QColor color;

  [[nodiscard]] QFont font() const;
};

struct TextTheme final {
  TextStyle displayLarge, displayMedium, displaySmall;
  TextStyle headlineLarge, headlineMedium, headlineSmall;
  TextStyle titleLarge, titleMedium, titleSmall;
  TextStyle bodyLarge, bodyMedium, bodySmall;
  TextStyle labelLarge, labelMedium, labelSmall;
};

inline constexpr const char* kFontFamily = "Inter";

// Shared by inputs, drop-down menus and the date and time pickers.
struct InputDecorationTheme final {
  QColor labelColor, floatingLabelColor, helperColor, hintColor, errorColor;
  QColor prefixIconColor, suffixIconColor;
  bool filled = false;
  bool isDense = false;
  bool isCollapsed = false;
  bool alignLabelWithHint = false;
  QColor fillColor, focusColor;
};

// Colours of the component themes that a scheme role does not already give.
struct ComponentColors final {
  QColor canvas, scaffoldBackground, icon;
  QColor card;
  QColor listTileIcon, listTileText;
  QColor appBarBackground, appBarForeground;
  QColor popupMenu, menuBackground, menuButtonForeground;
  QColor dialogBackground;
  QColor cursor, selection, selectionHandle;
  QColor textButtonForeground, elevatedButtonBackground, elevatedButtonForeground;
  QColor checkMark;
  QColor scrollbarThumb;
  QColor datePickerBackground, datePickerHeaderBackground, datePickerHeaderForeground;
  QColor todayBorder, rangeSelection, subHeaderForeground;
  QColor timePickerBackground, dialBackground, dialHand, entryModeIcon;
  QColor bottomSheet;
  QColor snackBarBackground, snackBarText, snackBarAction;
};

// The complete theme. Plain value: built again on every palette change.
struct ZelvaroTheme final {
  DerivedColors colors;
  ColorScheme colorScheme;
  TextTheme textTheme;
  TextTheme primaryTextTheme;
  InputDecorationTheme inputDecoration;
  zym::ZymInputTheme inputTheme;
  ComponentColors components;
  bool useMaterial3 = false;

  [[nodiscard]] StateColors states() const { return StateColors(colors); }
};

// Pure: reads only its argument.
[[nodiscard]] ZelvaroTheme buildZelvaroMaterialTheme(const zym::ControlOptions& palette);

// Incremented on every palette change; the application root rebuilds its theme on it.
[[nodiscard]] reactive::Observable<int>& _paletteRevision();

// Installs the palette as ControlOptions::instance and increments the revision.
void applyZelvaroPalette(zym::ControlOptions palette);

}  // namespace zelvaro_material_theme
