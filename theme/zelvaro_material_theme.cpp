#include "theme/zelvaro_material_theme.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zelvaro_material_theme {
namespace {

constexpr double kReadable = 4.5;

const QColor kBlack(0, 0, 0);
const QColor kWhite(0xFF, 0xFF, 0xFF);
// Material Design blue 500.
const QColor kSelectionBlueSeed(0x21, 0x96, 0xF3);

double linearChannel(double channel) {
  return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The colour with a replaced HSL lightness; hue, saturation and alpha kept.
QColor withLightness(const QColor& color, double lightness) {
  float hue = 0;
  float saturation = 0;
  float ignored = 0;
  float alpha = 1;
  color.getHslF(&hue, &saturation, &ignored, &alpha);
  return QColor::fromHslF(std::max(hue, 0.0F), saturation,
                          static_cast<float>(std::clamp(lightness, 0.0, 1.0)), alpha);
}

bool reachesOnAll(const QColor& color, double target, const ThemeSurfaces& surfaces) {
  return _contrast(color, surfaces.pageBackground) >= target &&
         _contrast(color, surfaces.dialogSurface) >= target &&
         _contrast(color, surfaces.cardSurface) >= target;
}

// A colour of the seed's hue at a lightness and saturation scale.
QColor tone(const QColor& seed, double lightness, double saturationScale = 1.0,
            double hueShift = 0.0) {
  float hue = 0;
  float saturation = 0;
  float ignored = 0;
  float alpha = 1;
  seed.getHslF(&hue, &saturation, &ignored, &alpha);
  double shifted = std::max(hue, 0.0F) + hueShift;
  shifted -= std::floor(shifted);
  return QColor::fromHslF(static_cast<float>(shifted),
                          static_cast<float>(std::clamp(saturation * saturationScale, 0.0, 1.0)),
                          static_cast<float>(lightness), 1.0F);
}

TextStyle style(double size, int weight, std::optional<double> letterSpacing = std::nullopt,
                std::optional<double> height = std::nullopt) {
  return TextStyle{QString::fromLatin1(kFontFamily), size, weight, letterSpacing, height, {}};
}

// The default text theme of the earlier Material look (2018 type scale).
TextTheme baseTextTheme() {
  TextTheme base;
  base.displayLarge = style(96, 300, -1.5);
  base.displayMedium = style(60, 300, -0.5);
  base.displaySmall = style(48, 400, 0);
  base.headlineLarge = style(40, 400, 0.25);
  base.headlineMedium = style(34, 400, 0.25);
  base.headlineSmall = style(24, 400, 0);
  base.titleLarge = style(20, 500, 0.15);
  base.titleMedium = style(16, 400, 0.15);
  base.titleSmall = style(14, 500, 0.1);
  base.bodyLarge = style(16, 400, 0.5);
  base.bodyMedium = style(14, 400, 0.25);
  base.bodySmall = style(12, 400, 0.4);
  base.labelLarge = style(14, 500, 1.25);
  base.labelMedium = style(11, 400, 1.5);
  base.labelSmall = style(10, 400, 1.5);
  return base;
}

template <typename F>
void forEachStyle(TextTheme& theme, F&& apply) {
  for (TextStyle* s :
       {&theme.displayLarge, &theme.displayMedium, &theme.displaySmall, &theme.headlineLarge,
        &theme.headlineMedium, &theme.headlineSmall, &theme.titleLarge, &theme.titleMedium,
        &theme.titleSmall, &theme.bodyLarge, &theme.bodyMedium, &theme.bodySmall, &theme.labelLarge,
        &theme.labelMedium, &theme.labelSmall}) {
    apply(*s);
  }
}

TextTheme buildTextTheme(const QColor& text) {
  TextTheme theme = baseTextTheme();
  theme.bodyLarge = style(14, 400, std::nullopt, 1.2);
  theme.bodyMedium = style(14, 400, std::nullopt, 1.2);
  theme.bodySmall = style(14, 500, std::nullopt, 1.4);
  theme.displayLarge = style(20, 600);
  theme.displayMedium = style(18, 600, 1.0, 1.4);
  theme.displaySmall = style(18, 400);
  theme.headlineMedium = style(14, 400);
  theme.headlineSmall = style(24, 400);
  theme.titleLarge = style(20, 500);
  theme.titleSmall = style(14, 500);
  theme.labelLarge = style(14, 400, 1.0, 1.4);
  theme.labelMedium = style(12, 500);
  theme.labelSmall = style(11, 500);
  forEachStyle(theme, [&](TextStyle& s) {
    s.family = QString::fromLatin1(kFontFamily);
    s.color = text;
  });
  return theme;
}

}  // namespace

QColor composite(const QColor& foreground, const QColor& background) {
  const double fa = foreground.alphaF();
  const double ba = background.alphaF();
  const double alpha = fa + ba * (1.0 - fa);
  if (alpha <= 0.0) return QColor(0, 0, 0, 0);
  const auto channel = [&](double f, double b) {
    return std::clamp((f * fa + b * ba * (1.0 - fa)) / alpha, 0.0, 1.0);
  };
  QColor result;
  result.setRgbF(static_cast<float>(channel(foreground.redF(), background.redF())),
                 static_cast<float>(channel(foreground.greenF(), background.greenF())),
                 static_cast<float>(channel(foreground.blueF(), background.blueF())),
                 static_cast<float>(ba >= 1.0 ? 1.0 : alpha));
  return result;
}

QColor withAlpha(const QColor& color, double alpha) {
  QColor result = color.toRgb();
  result.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
  return result;
}

double relativeLuminance(const QColor& color) {
  const QColor rgb = color.toRgb();
  return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF()) +
         0.0722 * linearChannel(rgb.blueF());
}

double _contrast(const QColor& foreground, const QColor& background) {
  const double l1 = relativeLuminance(composite(foreground, background));
  const double l2 = relativeLuminance(background);
  return l1 > l2 ? (l1 + 0.05) / (l2 + 0.05) : (l2 + 0.05) / (l1 + 0.05);
}

QColor _readable(const QColor& color, const QColor& background) {
  if (_contrast(color, background) >= kReadable) return color;
  return _contrast(kBlack, background) >= _contrast(kWhite, background) ? kBlack : kWhite;
}

Brightness estimateBrightness(const QColor& background) {
  // The threshold the toolkit uses: the luminance at which black and white text read about
  // equally well.
  constexpr double kThreshold = 0.15;
  const double luminance = relativeLuminance(background);
  return (luminance + 0.05) * (luminance + 0.05) > kThreshold ? Brightness::light
                                                              : Brightness::dark;
}

QColor tonalForeground(const QColor& color, double target, const ThemeSurfaces& surfaces) {
  if (reachesOnAll(color, target, surfaces)) return color;
  float hue = 0;
  float saturation = 0;
  float lightness = 0;
  float alpha = 1;
  color.getHslF(&hue, &saturation, &lightness, &alpha);
  const double goal = relativeLuminance(surfaces.text) > 0.5 ? 1.0 : 0.0;
  for (int i = 1; i <= 100; ++i) {
    const QColor candidate = withLightness(color, lightness + (goal - lightness) * i / 100.0);
    if (reachesOnAll(candidate, target, surfaces)) return candidate;
  }
  return surfaces.text;
}

QColor commonForeground(const QColor& color, const ThemeSurfaces& surfaces) {
  return reachesOnAll(color, kReadable, surfaces) ? color : surfaces.text;
}

DerivedColors deriveColors(const zym::ControlOptions& palette) {
  DerivedColors c;
  c.paletteText = palette.colorText;
  c.pageBackground = composite(palette.colorMainBack, kWhite);
  c.text = _readable(composite(palette.colorText, c.pageBackground), c.pageBackground);
  const auto surfaceOrPage = [&](const QColor& surface) {
    return _contrast(c.text, surface) < kReadable ? c.pageBackground : surface;
  };
  c.dialogSurface = surfaceOrPage(composite(palette.colorModalBack, c.pageBackground));
  c.cardSurface = surfaceOrPage(composite(palette.colorSecondary, c.pageBackground));
  const ThemeSurfaces surfaces = c.surfaces();
  c.accent3 = tonalForeground(palette.colorTertiary, 3.0, surfaces);
  c.accent45 = tonalForeground(palette.colorTertiary, 4.5, surfaces);
  c.selectionBlue = tonalForeground(kSelectionBlueSeed, 3.0, surfaces);
  c.primary = composite(palette.colorPrimary, c.dialogSurface);
  c.onPrimary = _readable(palette.colorText, c.primary);
  c.primary3 = tonalForeground(c.primary, 3.0, surfaces);
  c.dialBackground = surfaceOrPage(
      composite(composite(withAlpha(c.text, 0.12), c.dialogSurface), c.pageBackground));
  c.error = tonalForeground(palette.colorError, 4.5, surfaces);
  c.onError = _readable(palette.colorText, c.error);
  c.onSecondary = _readable(palette.colorText, c.primary3);
  c.onInverse = _readable(c.dialogSurface, c.text);
  c.commonForeground = commonForeground(c.primary, surfaces);
  c.outlineVariant = composite(withAlpha(c.accent3, 0.5), c.dialogSurface);
  c.rangeSelection = composite(withAlpha(c.accent3, 0.24), c.dialogSurface);
  c.textSelection = withAlpha(c.primary, 0.35);
  c.brightness = estimateBrightness(c.pageBackground);
  return c;
}

QColor StateColors::fill(ControlStates states) const {
  if (states.disabled) return withAlpha(colors_.accent3, 0.38);
  if (states.selected) return colors_.selectionBlue;
  return colors_.accent3;
}

QColor StateColors::checkBoxFill(ControlStates states) const {
  return states.selected ? fill(states) : QColor(Qt::transparent);
}

QColor StateColors::switchTrack(ControlStates states) const {
  return withAlpha(states.selected ? colors_.selectionBlue : colors_.accent3,
                   states.disabled ? 0.12 : 0.35);
}

QColor StateColors::dayForeground(ControlStates states) const {
  if (states.disabled) return withAlpha(colors_.text, 0.38);
  if (states.selected) return _readable(colors_.paletteText, colors_.accent3);
  return colors_.text;
}

QColor StateColors::dayBackground(ControlStates states) const {
  return states.selected ? colors_.accent3 : QColor(Qt::transparent);
}

QColor StateColors::dialText(ControlStates states) const {
  return states.selected ? colors_.onPrimary : colors_.text;
}

QColor StateColors::hourMinuteBox(ControlStates states) const {
  return states.selected ? colors_.primary : colors_.dialogSurface;
}

ColorScheme seedColorScheme(const QColor& seed, Brightness brightness) {
  const bool light = brightness == Brightness::light;
  const auto at = [&](double lightTone, double darkTone, double saturation = 1.0,
                      double hueShift = 0.0) {
    return tone(seed, light ? lightTone : darkTone, saturation, hueShift);
  };
  ColorScheme s;
  s.brightness = brightness;
  s.primary = at(0.40, 0.80);
  s.onPrimary = at(1.00, 0.20);
  s.primaryContainer = at(0.90, 0.30);
  s.onPrimaryContainer = at(0.10, 0.90);
  s.secondary = at(0.40, 0.80, 0.35);
  s.onSecondary = at(1.00, 0.20, 0.35);
  s.secondaryContainer = at(0.90, 0.30, 0.35);
  s.onSecondaryContainer = at(0.10, 0.90, 0.35);
  s.tertiary = at(0.40, 0.80, 0.6, 1.0 / 6.0);
  s.onTertiary = at(1.00, 0.20, 0.6, 1.0 / 6.0);
  s.tertiaryContainer = at(0.90, 0.30, 0.6, 1.0 / 6.0);
  s.onTertiaryContainer = at(0.10, 0.90, 0.6, 1.0 / 6.0);
  s.error = light ? QColor(0xBA, 0x1A, 0x1A) : QColor(0xFF, 0xB4, 0xAB);
  s.onError = light ? kWhite : QColor(0x69, 0x00, 0x05);
  s.errorContainer = light ? QColor(0xFF, 0xDA, 0xD6) : QColor(0x93, 0x00, 0x0A);
  s.onErrorContainer = light ? QColor(0x41, 0x00, 0x02) : QColor(0xFF, 0xDA, 0xD6);
  s.surface = at(0.98, 0.06, 0.1);
  s.onSurface = at(0.10, 0.90, 0.1);
  s.onSurfaceVariant = at(0.30, 0.80, 0.15);
  s.surfaceContainerLowest = at(1.00, 0.04, 0.1);
  s.surfaceContainerLow = at(0.96, 0.10, 0.1);
  s.surfaceContainer = at(0.94, 0.12, 0.1);
  s.surfaceContainerHigh = at(0.92, 0.17, 0.1);
  s.surfaceContainerHighest = at(0.90, 0.22, 0.1);
  s.inverseSurface = at(0.20, 0.90, 0.1);
  s.onInverseSurface = at(0.95, 0.20, 0.1);
  s.inversePrimary = at(0.80, 0.40);
  s.outline = at(0.50, 0.60, 0.15);
  s.outlineVariant = at(0.80, 0.30, 0.15);
  s.shadow = kBlack;
  s.scrim = kBlack;
  s.surfaceTint = s.primary;
  return s;
}

QFont TextStyle::font() const {
  QFont f(family);
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  f.setWeight(static_cast<QFont::Weight>(weight));
  if (letterSpacing) f.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
  return f;
}

ZelvaroTheme buildZelvaroMaterialTheme(const zym::ControlOptions& palette) {
  ZelvaroTheme theme;
  const DerivedColors c = deriveColors(palette);
  theme.colors = c;

  ColorScheme& s = theme.colorScheme;
  s = seedColorScheme(c.primary, c.brightness);
  s.primary = s.primaryContainer = c.primary;
  s.onPrimary = s.onPrimaryContainer = c.onPrimary;
  s.secondary = s.secondaryContainer = c.primary3;
  s.onSecondary = s.onSecondaryContainer = c.onSecondary;
  s.surface = c.dialogSurface;
  s.onSurface = c.text;
  s.onSurfaceVariant = c.accent3;
  s.surfaceContainerLowest = c.pageBackground;
  s.surfaceContainerLow = s.surfaceContainer = s.surfaceContainerHigh = s.surfaceContainerHighest =
      c.dialogSurface;
  s.error = c.error;
  s.onError = c.onError;
  s.inverseSurface = c.text;
  s.onInverseSurface = c.onInverse;
  s.outline = c.accent3;
  s.outlineVariant = c.outlineVariant;
  s.surfaceTint = QColor(Qt::transparent);

  theme.textTheme = buildTextTheme(c.text);
  theme.primaryTextTheme = theme.textTheme;
  for (TextStyle* onPrimary :
       {&theme.primaryTextTheme.bodyLarge, &theme.primaryTextTheme.bodyMedium,
        &theme.primaryTextTheme.bodySmall, &theme.primaryTextTheme.displayLarge,
        &theme.primaryTextTheme.displayMedium, &theme.primaryTextTheme.displaySmall}) {
    onPrimary->color = c.onPrimary;
  }

  InputDecorationTheme& input = theme.inputDecoration;
  input.labelColor = input.floatingLabelColor = input.helperColor = c.text;
  input.hintColor = c.accent45;
  input.errorColor = c.error;
  input.prefixIconColor = input.suffixIconColor = c.text;
  input.fillColor = input.focusColor = c.dialogSurface;

  theme.inputTheme =
      zym::ZymInputTheme{c.text, c.text, c.accent45, c.accent3, c.primary3, c.accent45};

  ComponentColors& k = theme.components;
  k.canvas = c.dialogSurface;
  k.scaffoldBackground = c.pageBackground;
  k.icon = c.text;
  k.card = c.cardSurface;
  k.listTileIcon = c.accent3;
  k.listTileText = _readable(c.paletteText, c.cardSurface);
  k.appBarBackground = c.pageBackground;
  k.appBarForeground = _readable(c.paletteText, c.pageBackground);
  k.popupMenu = k.menuBackground = c.dialogSurface;
  k.menuButtonForeground = c.text;
  k.dialogBackground = c.dialogSurface;
  k.cursor = c.text;
  k.selection = c.textSelection;
  k.selectionHandle = c.commonForeground;
  k.textButtonForeground = c.commonForeground;
  k.elevatedButtonBackground = c.primary;
  k.elevatedButtonForeground = c.onPrimary;
  k.checkMark = _readable(c.paletteText, c.selectionBlue);
  k.scrollbarThumb = c.commonForeground;
  k.datePickerBackground = c.dialogSurface;
  k.datePickerHeaderBackground = c.primary;
  k.datePickerHeaderForeground = c.onPrimary;
  k.todayBorder = c.text;
  k.rangeSelection = c.rangeSelection;
  k.subHeaderForeground = c.text;
  k.timePickerBackground = c.dialogSurface;
  k.dialBackground = c.dialBackground;
  k.dialHand = c.primary;
  k.entryModeIcon = c.text;
  k.bottomSheet = c.pageBackground;
  k.snackBarBackground = c.text;
  k.snackBarText = k.snackBarAction = c.onInverse;
  return theme;
}

reactive::Observable<int>& _paletteRevision() {
  static reactive::Observable<int> revision(0);
  return revision;
}

void applyZelvaroPalette(zym::ControlOptions palette) {
  zym::ControlOptions::setInstance(std::move(palette));
  reactive::Observable<int>& revision = _paletteRevision();
  revision.set(revision.value() + 1);
}

}  // namespace zelvaro_material_theme
