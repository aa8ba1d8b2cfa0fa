#include "theme/zelvaro_filter_chips_style.h"
#include "theme/zelvaro_material_theme.h"
#include "theme/zelvaro_switch_style.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cmath>

namespace {

namespace mt = zelvaro_material_theme;

const QColor kBlack(0, 0, 0);
const QColor kWhite(0xFF, 0xFF, 0xFF);

zym::ControlOptions lightPalette() { return zym::ControlOptions{}; }

zym::ControlOptions darkPalette() {
  zym::ControlOptions palette;
  palette.colorMainBack = QColor(0x12, 0x12, 0x12);
  palette.colorText = QColor(0xF0, 0xF0, 0xF0);
  palette.colorModalBack = QColor(0x1E, 0x1E, 0x1E);
  palette.colorSecondary = QColor(0x2A, 0x2A, 0x2A);
  palette.colorTertiary = QColor(0x28, 0x35, 0x93);  // dark indigo
  palette.colorPrimary = QColor(0x2E, 0x7D, 0x32);
  return palette;
}

double lightness(const QColor& color) { return color.toHsl().lightnessF(); }

void expectSameColor(const QColor& actual, const QColor& expected, const char* what) {
  EXPECT_EQ(actual.toRgb().rgba(), expected.toRgb().rgba())
      << what << ": " << actual.name(QColor::HexArgb).toStdString() << " vs "
      << expected.name(QColor::HexArgb).toStdString();
}

TEST(MaterialThemeContrast, FollowsWcagAndEqualLuminancesGiveExactlyOne) {
  EXPECT_DOUBLE_EQ(mt::_contrast(kBlack, kWhite), 21.0);
  EXPECT_DOUBLE_EQ(mt::_contrast(kWhite, kBlack), 21.0);
  const struct {
    QColor foreground;
    QColor background;
  } equal[] = {{QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80)},
               {QColor(0xE5, 0x39, 0x35), QColor(0xE5, 0x39, 0x35)},
               // A fully transparent foreground is the background itself.
               {QColor(0, 0, 0, 0), QColor(0x33, 0x66, 0x99)}};
  for (const auto& c : equal) {
    EXPECT_EQ(mt::_contrast(c.foreground, c.background), 1.0);
  }
  // The foreground is composited first: half-transparent black on white is mid grey.
  const double half = mt::_contrast(QColor(0, 0, 0, 128), kWhite);
  EXPECT_GT(half, 1.0);
  EXPECT_LT(half, 21.0);
  EXPECT_DOUBLE_EQ(half, mt::_contrast(mt::composite(QColor(0, 0, 0, 128), kWhite), kWhite));
}

TEST(MaterialThemeContrast, ReadableKeepsReadableColoursElseBlackOrWhite) {
  const struct {
    QColor color;
    QColor background;
    QColor expected;
  } cases[] = {
      {QColor(0x33, 0x33, 0x33), kWhite, QColor(0x33, 0x33, 0x33)},
      {QColor(0xBB, 0xBB, 0xBB), kWhite, kBlack},
      {QColor(0x44, 0x44, 0x44), QColor(0x20, 0x20, 0x20), kWhite},
      // Mid grey: black reads a little better than white.
      {QColor(0x70, 0x70, 0x70), QColor(0x77, 0x77, 0x77), kBlack},
  };
  for (const auto& c : cases) {
    expectSameColor(mt::_readable(c.color, c.background), c.expected, "readable");
  }
}

TEST(MaterialThemeDerived, ReplacesUnreadableTextAndSurfaces) {
  const struct {
    const char* name;
    QColor mainBack, text, modalBack, secondary;
    QColor expectedText;
    bool dialogIsPage, cardIsPage;
  } cases[] = {
      {"light text on white", kWhite, QColor(0xBB, 0xBB, 0xBB), QColor(0xFA, 0xFA, 0xFA),
       QColor(0xF0, 0xF0, 0xF0), kBlack, false, false},
      {"dark text on dark page", QColor(0x20, 0x20, 0x20), QColor(0x44, 0x44, 0x44),
       QColor(0x2A, 0x2A, 0x2A), QColor(0x33, 0x33, 0x33), kWhite, false, false},
      {"modal back close to text", kWhite, kBlack, QColor(0x10, 0x10, 0x10),
       QColor(0xF0, 0xF0, 0xF0), kBlack, true, false},
      {"card close to text", kWhite, kBlack, QColor(0xFA, 0xFA, 0xFA), QColor(0x30, 0x30, 0x30),
       kBlack, false, true},
  };
  for (const auto& c : cases) {
    zym::ControlOptions palette;
    palette.colorMainBack = c.mainBack;
    palette.colorText = c.text;
    palette.colorModalBack = c.modalBack;
    palette.colorSecondary = c.secondary;
    const mt::ZelvaroTheme theme = mt::buildZelvaroMaterialTheme(palette);
    expectSameColor(theme.colors.text, c.expectedText, c.name);
    EXPECT_EQ(theme.colors.dialogSurface == theme.colors.pageBackground, c.dialogIsPage) << c.name;
    EXPECT_EQ(theme.colors.cardSurface == theme.colors.pageBackground, c.cardIsPage) << c.name;
    // Dialogs, menus and pickers all take the dialog surface.
    EXPECT_EQ(theme.components.dialogBackground, theme.colors.dialogSurface) << c.name;
    EXPECT_EQ(theme.components.menuBackground, theme.colors.dialogSurface) << c.name;
    EXPECT_EQ(theme.components.datePickerBackground, theme.colors.dialogSurface) << c.name;
  }
}

TEST(MaterialThemeDerived, PageBackgroundIsCompositedOntoWhite) {
  zym::ControlOptions palette;
  palette.colorMainBack = QColor(0, 0, 0, 0);
  expectSameColor(mt::deriveColors(palette).pageBackground, kWhite, "transparent");
  palette.colorMainBack = QColor(0, 0, 0, 128);
  const QColor page = mt::deriveColors(palette).pageBackground;
  EXPECT_EQ(page.alpha(), 255);
  EXPECT_NEAR(page.red(), 127, 1);
}

TEST(MaterialThemeDerived, TertiaryMovesTowardTheTextUntilItReachesThreeToOne) {
  zym::ControlOptions light;
  light.colorMainBack = kWhite;
  light.colorText = QColor(0x21, 0x21, 0x21);
  light.colorModalBack = QColor(0xF5, 0xF5, 0xF5);
  light.colorSecondary = QColor(0xEE, 0xEE, 0xEE);
  light.colorTertiary = QColor(0xB0, 0xBE, 0xC5);  // too light for white surfaces
  const struct {
    const char* name;
    zym::ControlOptions palette;
    bool lighter;
  } cases[] = {{"dark page, light text", darkPalette(), true},
               {"light page, dark text", light, false}};
  for (const auto& c : cases) {
    const mt::DerivedColors colors = mt::deriveColors(c.palette);
    const QColor tertiary = c.palette.colorTertiary;
    ASSERT_NE(colors.accent3, tertiary) << c.name;
    for (const QColor& surface :
         {colors.pageBackground, colors.dialogSurface, colors.cardSurface}) {
      EXPECT_GE(mt::_contrast(colors.accent3, surface), 3.0) << c.name;
      EXPECT_GE(mt::_contrast(colors.accent45, surface), 4.5) << c.name;
    }
    if (c.lighter) {
      EXPECT_GT(lightness(colors.accent3), lightness(tertiary)) << c.name;
    } else {
      EXPECT_LT(lightness(colors.accent3), lightness(tertiary)) << c.name;
    }
    // The hue stays; only as far as needed: the step before falls short on some surface.
    EXPECT_NEAR(colors.accent3.toHsl().hslHueF(), tertiary.toHsl().hslHueF(), 0.01) << c.name;
    const double goal = c.lighter ? 1.0 : 0.0;
    const double start = lightness(tertiary);
    const int step =
        static_cast<int>(std::lround((lightness(colors.accent3) - start) / (goal - start) * 100));
    QColor previous = tertiary.toHsl();
    previous.setHslF(previous.hslHueF(), previous.hslSaturationF(),
                     static_cast<float>(start + (goal - start) * (step - 1) / 100.0));
    const bool previousReaches = mt::_contrast(previous, colors.pageBackground) >= 3.0 &&
                                 mt::_contrast(previous, colors.dialogSurface) >= 3.0 &&
                                 mt::_contrast(previous, colors.cardSurface) >= 3.0;
    EXPECT_FALSE(previousReaches) << c.name << " step " << step;
    // A readable tertiary is kept as it is.
  }
  zym::ControlOptions readable = light;
  readable.colorTertiary = QColor(0x37, 0x47, 0x4F);
  expectSameColor(mt::deriveColors(readable).accent3, readable.colorTertiary, "kept");
}

TEST(MaterialThemeDerived, NoReachableCandidateGivesTheText) {
  // Mid-grey surfaces: not even black reaches 7:1 on them.
  const mt::ThemeSurfaces grey{QColor(0x77, 0x77, 0x77), QColor(0x7A, 0x7A, 0x7A),
                               QColor(0x74, 0x74, 0x74), kBlack};
  expectSameColor(mt::tonalForeground(QColor(0x40, 0x80, 0xC0), 7.0, grey), kBlack, "dark text");
  const mt::ThemeSurfaces greyLightText{grey.pageBackground, grey.dialogSurface, grey.cardSurface,
                                        kWhite};
  expectSameColor(mt::tonalForeground(QColor(0x40, 0x80, 0xC0), 7.0, greyLightText), kWhite,
                  "light text");
  // The common foreground falls back to the text as well.
  expectSameColor(mt::commonForeground(QColor(0x80, 0x80, 0x80), grey), kBlack, "common");
}

TEST(MaterialThemeStates, FollowTheStateTable) {
  const mt::ZelvaroTheme theme = mt::buildZelvaroMaterialTheme(darkPalette());
  const mt::DerivedColors& c = theme.colors;
  const mt::StateColors states = theme.states();
  const mt::ControlStates none{};
  const mt::ControlStates selected{.selected = true};
  const mt::ControlStates disabled{.disabled = true};
  const mt::ControlStates both{.selected = true, .disabled = true};
  const struct {
    const char* name;
    QColor actual;
    QColor expected;
  } cases[] = {
      {"fill", states.fill(none), c.accent3},
      {"fill selected", states.fill(selected), c.selectionBlue},
      {"fill disabled (radio)", states.fill(disabled), mt::withAlpha(c.accent3, 0.38)},
      {"fill disabled selected", states.fill(both), mt::withAlpha(c.accent3, 0.38)},
      {"check box fill", states.checkBoxFill(none), QColor(Qt::transparent)},
      {"check box fill selected", states.checkBoxFill(selected), c.selectionBlue},
      {"check box side", states.checkBoxSide(selected), c.selectionBlue},
      {"switch track", states.switchTrack(none), mt::withAlpha(c.accent3, 0.35)},
      {"switch track selected", states.switchTrack(selected), mt::withAlpha(c.selectionBlue, 0.35)},
      {"switch track disabled selected", states.switchTrack(both),
       mt::withAlpha(c.selectionBlue, 0.12)},
      {"switch track disabled", states.switchTrack(disabled), mt::withAlpha(c.accent3, 0.12)},
      {"day foreground disabled", states.dayForeground(both), mt::withAlpha(c.text, 0.38)},
      {"day foreground selected", states.dayForeground(selected),
       mt::_readable(c.paletteText, c.accent3)},
      {"day background", states.dayBackground(none), QColor(Qt::transparent)},
      {"dial text selected", states.dialText(selected), c.onPrimary},
      {"hour and minute box", states.hourMinuteBox(none), c.dialogSurface},
  };
  for (const auto& s : cases) {
    expectSameColor(s.actual, s.expected, s.name);
  }
  EXPECT_NEAR(states.switchTrack(both).alphaF(), 0.12, 0.005);
  EXPECT_NEAR(states.fill(disabled).alphaF(), 0.38, 0.005);
}

TEST(MaterialThemeStates, AlphaIsReplacedNotMultiplied) {
  zym::ControlOptions palette = lightPalette();
  palette.colorTertiary = QColor(0x10, 0x20, 0x30, 128);  // half transparent, still readable
  const mt::ZelvaroTheme theme = mt::buildZelvaroMaterialTheme(palette);
  EXPECT_NEAR(theme.states().fill({.disabled = true}).alphaF(), 0.38, 0.005);
}

TEST(MaterialThemeBuild, SchemeTypeScaleAndInputTheme) {
  const mt::ZelvaroTheme theme = mt::buildZelvaroMaterialTheme(lightPalette());
  const mt::DerivedColors& c = theme.colors;
  EXPECT_EQ(c.brightness, mt::Brightness::light);
  EXPECT_EQ(mt::buildZelvaroMaterialTheme(darkPalette()).colors.brightness, mt::Brightness::dark);
  // The default palette reads as it is: white on its primary, its own text on its surfaces.
  EXPECT_EQ(c.onPrimary, QColor(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(c.text, lightPalette().colorText);
  EXPECT_EQ(c.accent3, lightPalette().colorTertiary);
  expectSameColor(c.primary, mt::composite(lightPalette().colorPrimary, c.dialogSurface),
                  "primary");
  EXPECT_EQ(theme.colorScheme.primary, c.primary);
  EXPECT_EQ(theme.colorScheme.secondaryContainer, c.primary3);
  EXPECT_EQ(theme.colorScheme.surfaceContainerLowest, c.pageBackground);
  EXPECT_EQ(theme.colorScheme.surfaceContainerHighest, c.dialogSurface);
  EXPECT_EQ(theme.colorScheme.onSurface, c.text);
  EXPECT_EQ(theme.colorScheme.surfaceTint.alpha(), 0);
  EXPECT_TRUE(theme.colorScheme.tertiary.isValid());
  EXPECT_FALSE(theme.useMaterial3);

  const struct {
    const char* name;
    const mt::TextStyle& style;
    double size;
    int weight;
    std::optional<double> spacing;
    std::optional<double> height;
  } styles[] = {
      {"body large", theme.textTheme.bodyLarge, 14, 400, std::nullopt, 1.2},
      {"body small", theme.textTheme.bodySmall, 14, 500, std::nullopt, 1.4},
      {"display medium", theme.textTheme.displayMedium, 18, 600, 1.0, 1.4},
      {"label large", theme.textTheme.labelLarge, 14, 400, 1.0, 1.4},
      {"label small", theme.textTheme.labelSmall, 11, 500, std::nullopt, std::nullopt},
      {"title medium keeps the base", theme.textTheme.titleMedium, 16, 400, 0.15, std::nullopt},
  };
  for (const auto& s : styles) {
    EXPECT_EQ(s.style.family, QStringLiteral("Inter")) << s.name;
    EXPECT_EQ(s.style.size, s.size) << s.name;
    EXPECT_EQ(s.style.weight, s.weight) << s.name;
    EXPECT_EQ(s.style.letterSpacing, s.spacing) << s.name;
    EXPECT_EQ(s.style.height, s.height) << s.name;
    EXPECT_EQ(s.style.color, c.text) << s.name;
  }
  EXPECT_EQ(theme.primaryTextTheme.bodyMedium.color, c.onPrimary);
  EXPECT_EQ(theme.primaryTextTheme.displaySmall.color, c.onPrimary);
  EXPECT_EQ(theme.primaryTextTheme.titleLarge.color, c.text);

  EXPECT_EQ(theme.inputTheme,
            (zym::ZymInputTheme{c.text, c.text, c.accent45, c.accent3, c.primary3, c.accent45}));
  EXPECT_EQ(theme.inputDecoration.hintColor, c.accent45);
  EXPECT_FALSE(theme.inputDecoration.filled);
  EXPECT_EQ(theme.components.snackBarBackground, c.text);
  EXPECT_EQ(theme.components.snackBarText, c.onInverse);
  EXPECT_GE(mt::_contrast(c.onInverse, c.text), 4.5);
}

TEST(FilterChipsStyle, MakesChipTextsReadableAndMutesTheUnselectedOne) {
  zym::ControlOptions palette;
  palette.colorText = QColor(0x21, 0x21, 0x21);
  palette.colorSecondary = QColor(0xE0, 0xE0, 0xE0);
  palette.colorTertiary = QColor(0xBD, 0xBD, 0xBD);  // unreadable on the chip
  palette.colorBase = QColor(0x0D, 0x47, 0xA1);
  const QColor page = kWhite;
  const zym::ZymFilterChipsStyle chips =
      zelvaro_filter_chips_style::buildZelvaroFilterChipsStyle(page, palette);
  // The palette's chip colours, resolved.
  expectSameColor(*chips.selectedBackground, zym::MaterialColors::c100(palette.colorBase),
                  "selected background");
  expectSameColor(*chips.unselectedBackground, palette.colorSecondary, "unselected background");
  EXPECT_EQ(chips.selectedBorder->alpha(), 0);
  EXPECT_EQ(chips.unselectedBorder->alpha(), 0);
  // Readable already: kept.
  expectSameColor(*chips.selectedText, palette.colorBase, "selected text");
  // Muted: strictly between the tertiary and the text, the first of 20 steps that reads.
  const QColor muted = *chips.unselectedText;
  const QColor effective = mt::composite(palette.colorSecondary, page);
  EXPECT_GE(mt::_contrast(muted, effective), 4.5);
  EXPECT_NE(muted, palette.colorText);
  EXPECT_NE(muted, palette.colorTertiary);
  const auto step = [&](int i) {
    const double t = i / 20.0;
    QColor mixed;
    mixed.setRgbF(
        static_cast<float>(palette.colorTertiary.redF() +
                           (palette.colorText.redF() - palette.colorTertiary.redF()) * t),
        static_cast<float>(palette.colorTertiary.greenF() +
                           (palette.colorText.greenF() - palette.colorTertiary.greenF()) * t),
        static_cast<float>(palette.colorTertiary.blueF() +
                           (palette.colorText.blueF() - palette.colorTertiary.blueF()) * t));
    return mixed;
  };
  int found = -1;
  for (int i = 1; i <= 20; ++i) {
    if (step(i).rgb() == muted.rgb()) found = i;
  }
  ASSERT_GT(found, 1);
  EXPECT_LT(mt::_contrast(step(found - 1), effective), 4.5);

  // The selected text is not muted: it falls back to the text at once.
  palette.colorBase = QColor(0xF5, 0xF5, 0xF5);
  const zym::ZymFilterChipsStyle pale =
      zelvaro_filter_chips_style::buildZelvaroFilterChipsStyle(page, palette);
  expectSameColor(*pale.selectedText, palette.colorText, "selected fallback");
  // A text colour that fails too gives black or white.
  palette.colorText = QColor(0xEE, 0xEE, 0xEE);
  const zym::ZymFilterChipsStyle lost =
      zelvaro_filter_chips_style::buildZelvaroFilterChipsStyle(page, palette);
  expectSameColor(*lost.selectedText, kBlack, "black fallback");
}

TEST(SwitchStyle, SetsOnlyTheTextStylesInTheOnSurfaceColour) {
  const zym::ControlOptions palette = darkPalette();
  const mt::ZelvaroTheme theme = mt::buildZelvaroMaterialTheme(palette);
  const zym::ZymSwitchHorizontalStyle style =
      zelvaro_switch_style::zelvaroSwitchStyle(theme, palette);
  ASSERT_TRUE(style.offTextStyle && style.onTextStyle);
  EXPECT_EQ(style.offTextStyle->color, theme.colorScheme.onSurface);
  EXPECT_EQ(style.onTextStyle->color, theme.colorScheme.onSurface);
  EXPECT_EQ(style.offTextStyle->font, palette.zymSwitchHorizontalStyle.offTextStyle->font);
  EXPECT_EQ(style.onTextStyle->font, palette.zymSwitchHorizontalStyle.onTextStyle->font);
  // A palette without switch text styles still gives plain ones.
  zym::ControlOptions bare = palette;
  bare.zymSwitchHorizontalStyle = {};
  const zym::ZymSwitchHorizontalStyle plain = zelvaro_switch_style::zelvaroSwitchStyle(theme, bare);
  ASSERT_TRUE(plain.offTextStyle.has_value());
  EXPECT_EQ(plain.offTextStyle->color, theme.colorScheme.onSurface);
}

}  // namespace
