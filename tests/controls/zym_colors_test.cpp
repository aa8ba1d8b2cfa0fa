#include "controls/zym_colors.h"
#include "controls/control_options.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>

namespace zym {
namespace {

QString hex(const QColor& color) { return color.name(QColor::HexArgb); }

QColor grey(int value) { return QColor(value, value, value); }

TEST(MaterialColors, SwatchOfMidGreyFollowsTheFactorTable) {
  const QColor colour = grey(128);
  EXPECT_EQ(hex(ColorsCalc::dark(colour)), hex(grey(64)));
  EXPECT_EQ(hex(ColorsCalc::light(colour)), hex(grey(180)));
  const struct {
    int shade;
    int component;
  } shades[] = {{10, 61},  {20, 76},  {30, 96},  {40, 114}, {50, 128},
                {60, 152}, {70, 174}, {80, 200}, {90, 223}};
  for (const auto& s : shades) {
    EXPECT_EQ(hex(getMaterialColor(colour, s.shade)), hex(grey(s.component)))
        << "shade " << s.shade;
  }
  EXPECT_EQ(hex(MaterialColors::c30(colour)), hex(grey(96)));
}

TEST(MaterialColors, EndsAreBlackAndWhiteAndMiddleIsTheColourItself) {
  for (const QColor& colour : {QColor(0xE9, 0xC8, 0x2D), QColor(0x16, 0x6C, 0x2E),
                               QColor(Qt::black), QColor(Qt::white), QColor(0x12, 0x34, 0x56)}) {
    EXPECT_EQ(hex(MaterialColors::c50(colour)), hex(colour));
    EXPECT_EQ(hex(MaterialColors::c0(colour)), QStringLiteral("#ff000000"));
    EXPECT_EQ(hex(MaterialColors::c100(colour)), QStringLiteral("#ffffffff"));
    EXPECT_EQ(hex(getMaterialColor(colour, 35)), hex(colour)) << "a shade the swatch lacks";
    EXPECT_EQ(hex(MaterialColors::b0(colour)), QStringLiteral("#ff000000"));
    EXPECT_EQ(hex(MaterialColors::b100(colour)), QStringLiteral("#ffffffff"));
  }
}

TEST(MaterialColors, LightnessStepsClampAndDarkenByDefaultSevenHundredths) {
  EXPECT_EQ(hex(MaterialColors::b55(QColor(Qt::white))), QStringLiteral("#ffffffff"));
  EXPECT_EQ(hex(darken(QColor(Qt::black))), QStringLiteral("#ff000000"));
  const QColor red(200, 40, 40);
  EXPECT_NEAR(darken(red).toHsl().lightnessF(), red.toHsl().lightnessF() - 0.07, 0.005);
  EXPECT_NEAR(MaterialColors::b95(red).toHsl().lightnessF(),
              std::min(1.0, red.toHsl().lightnessF() + 0.45), 0.005);
  EXPECT_NEAR(MaterialColors::b5(red).toHsl().lightnessF(),
              std::max(0.0, red.toHsl().lightnessF() - 0.45), 0.005);
  // Hue and alpha stay.
  const QColor half(200, 40, 40, 128);
  EXPECT_EQ(lighten(half, 0.1).alpha(), 128);
  EXPECT_NEAR(lighten(half, 0.1).toHsl().hslHueF(), half.toHsl().hslHueF(), 0.01);
}

TEST(ColourText, ReadsStoredTexts) {
  const struct {
    const char* text;
    QRgb expected;
  } cases[] = {
      {"", 0xFFFFFFFF},
      {"#ffffff", 0xFFFFFFFF},
      {"Color(0xff00ff00)", 0xFF00FF00},
      {"ff00ff00", 0xFF00FF00},
      {"ff0000", 0x00FF0000},
      {"#ff0000", 0x00000000},
      {"xyz", 0x00000000},
      {"MaterialColor(primary value: Color(0x80123456))", 0x80123456},
      {"1ffffffff", 0x00000000},  // more than 32 bits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stringToColor(QString::fromUtf8(c.text)).rgba(), c.expected) << c.text;
  }
}

TEST(ColourText, WritesEightLowerCaseDigitsThatReadBack) {
  EXPECT_EQ(colorToHex(QColor(255, 0, 0)), QStringLiteral("ffff0000"));
  EXPECT_EQ(colorToHex(QColor::fromRgba(0x05000000)), QStringLiteral("05000000"));
  for (const QRgb value : {0xFFFFFFFFu, 0x00000000u, 0x0000000Fu, 0x96000000u, 0xFFE9C82Du,
                           0x7A463B0Bu, 0x12345678u}) {
    const QColor colour = QColor::fromRgba(value);
    const QString text = colorToHex(colour);
    EXPECT_EQ(text.size(), 8);
    EXPECT_EQ(text, text.toLower());
    EXPECT_EQ(stringToColor(text).rgba(), value) << text.toStdString();
  }
}

TEST(ColourText, TextColourReadsOnItsBackground) {
  EXPECT_EQ(calculateTextColor(QColor(Qt::white)), QColor(Qt::black));
  EXPECT_EQ(calculateTextColor(QColor(Qt::black)), QColor(Qt::white));
  EXPECT_TRUE(colorIsBright(QColor(0xE9, 0xC8, 0x2D)));
  EXPECT_FALSE(colorIsBright(QColor(0x16, 0x6C, 0x2E)));
  EXPECT_DOUBLE_EQ(relativeLuminance(QColor(Qt::white)), 1.0);
}

TEST(ControlOptions, DefaultsOfTheSharedControls) {
  const ControlOptions options;
  EXPECT_EQ(options.appMaxWidth, 640);
  EXPECT_EQ(options.appMinWidth, 320);
  EXPECT_EQ(options.borderRadius, 15);
  EXPECT_EQ(options.colorMain.rgba(), 0xFFE9C82Du);
  EXPECT_EQ(options.colorMainText.rgba(), 0xFF463B0Bu);
  EXPECT_EQ(options.zymButtonMargin, QMargins(5, 5, 5, 5));
  EXPECT_EQ(options.zymInputOutlineBorderType, TextFormFieldType::underlineInputBorder);
  EXPECT_EQ(options.zymInputHintColor.rgba(), 0x7A463B0Bu);
  // Chips resolve the selected background through the swatch: white.
  EXPECT_EQ(ZymFilterChipsStyle{}.style(options).selectedBackground->rgba(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace zym
