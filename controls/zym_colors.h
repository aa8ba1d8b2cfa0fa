#pragma once

#include <QColor>
#include <QString>

namespace zym {

// Lightness steps and generated swatches of palette colours. Every shade is computed on
// each call; nothing is cached.

// The colour with its HSL lightness raised by `amount` (clamped to 0..1).
[[nodiscard]] QColor lighten(const QColor& color, double amount);
// The colour with its HSL lightness lowered by `amount` (clamped to 0..1).
[[nodiscard]] QColor darken(const QColor& color, double amount = 0.07);

// Reads a stored colour text: eight hexadecimal digits AARRGGBB (also inside "Color(0x...)");
// the empty text and "#ffffff" are opaque white; text that does not parse is 0 (transparent
// black).
[[nodiscard]] QColor stringToColor(const QString& text);
// The colour as eight lower-case hexadecimal digits AARRGGBB, what stringToColor reads back.
[[nodiscard]] QString colorToHex(const QColor& color);

// The colour as a style sheet value: "rgba(r,g,b,a)" with the alpha as 0…255.
[[nodiscard]] QString colorToCssRgba(const QColor& color);

// The WCAG relative luminance of the colour's sRGB components.
[[nodiscard]] double relativeLuminance(const QColor& color);
// Black on bright colours (luminance at least 0.5), white otherwise.
[[nodiscard]] QColor calculateTextColor(const QColor& color);
[[nodiscard]] bool colorIsBright(const QColor& color);

// The three computations behind the swatch of a colour.
namespace ColorsCalc {
// Every 8-bit component x becomes x * x / 255 (rounded down); opaque.
[[nodiscard]] QColor dark(const QColor& color);
// Every 8-bit component x becomes floor(sqrt(x / 255) * 255); opaque.
[[nodiscard]] QColor light(const QColor& color);
// lerp(black, lerp(white, lerp(dark, lerp(light, colour, c), b), d), a), per component.
[[nodiscard]] QColor tweak(const QColor& color, const QColor& dark, const QColor& light, double a,
                           double b, double c, double d);
}  // namespace ColorsCalc

// Shade `shade` (0, 10, ..., 100) of the colour's swatch: 0 black, 50 the colour itself,
// 100 white; the colour itself for a shade the swatch does not hold.
[[nodiscard]] QColor getMaterialColor(const QColor& color, int shade);

// The two families of shades: c0..c100 from the swatch, b0..b100 as lightness steps
// (N below 50 darkens by (50 - N) / 100, above 50 lightens by (N - 50) / 100).
namespace MaterialColors {
[[nodiscard]] QColor c(const QColor& color, int shade);
[[nodiscard]] QColor b(const QColor& color, int step);

[[nodiscard]] inline QColor c0(const QColor& color) { return c(color, 0); }
[[nodiscard]] inline QColor c10(const QColor& color) { return c(color, 10); }
[[nodiscard]] inline QColor c20(const QColor& color) { return c(color, 20); }
[[nodiscard]] inline QColor c30(const QColor& color) { return c(color, 30); }
[[nodiscard]] inline QColor c40(const QColor& color) { return c(color, 40); }
[[nodiscard]] inline QColor c50(const QColor& color) { return c(color, 50); }
[[nodiscard]] inline QColor c60(const QColor& color) { return c(color, 60); }
[[nodiscard]] inline QColor c70(const QColor& color) { return c(color, 70); }
[[nodiscard]] inline QColor c80(const QColor& color) { return c(color, 80); }
[[nodiscard]] inline QColor c90(const QColor& color) { return c(color, 90); }
[[nodiscard]] inline QColor c100(const QColor& color) { return c(color, 100); }

[[nodiscard]] inline QColor b0(const QColor& color) { return b(color, 0); }
[[nodiscard]] inline QColor b5(const QColor& color) { return b(color, 5); }
[[nodiscard]] inline QColor b10(const QColor& color) { return b(color, 10); }
[[nodiscard]] inline QColor b15(const QColor& color) { return b(color, 15); }
[[nodiscard]] inline QColor b20(const QColor& color) { return b(color, 20); }
[[nodiscard]] inline QColor b25(const QColor& color) { return b(color, 25); }
[[nodiscard]] inline QColor b30(const QColor& color) { return b(color, 30); }
[[nodiscard]] inline QColor b40(const QColor& color) { return b(color, 40); }
[[nodiscard]] inline QColor b45(const QColor& color) { return b(color, 45); }
[[nodiscard]] inline QColor b55(const QColor& color) { return b(color, 55); }
[[nodiscard]] inline QColor b60(const QColor& color) { return b(color, 60); }
[[nodiscard]] inline QColor b70(const QColor& color) { return b(color, 70); }
[[nodiscard]] inline QColor b80(const QColor& color) { return b(color, 80); }
[[nodiscard]] inline QColor b90(const QColor& color) { return b(color, 90); }
[[nodiscard]] inline QColor b95(const QColor& color) { return b(color, 95); }
[[nodiscard]] inline QColor b100(const QColor& color) { return b(color, 100); }
}  // namespace MaterialColors

}  // namespace zym
