#include "controls/zym_colors.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>

namespace zym {
namespace {

struct Argb {
  double a, r, g, b;  // fractions 0..1
};

Argb argbOf(const QColor& color) {
  const QRgb value = color.rgba();
  return {qAlpha(value) / 255.0, qRed(value) / 255.0, qGreen(value) / 255.0, qBlue(value) / 255.0};
}

int byteOf(double fraction) {
  return std::clamp(static_cast<int>(std::lround(fraction * 255.0)), 0, 255);
}

QColor colorOf(const Argb& c) { return QColor(byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a)); }

double lerp(double x, double y, double t) { return std::clamp(x * (1.0 - t) + y * t, 0.0, 1.0); }

Argb lerp(const Argb& x, const Argb& y, double t) {
  return {lerp(x.a, y.a, t), lerp(x.r, y.r, t), lerp(x.g, y.g, t), lerp(x.b, y.b, t)};
}

QColor withLightness(const QColor& color, double delta) {
  const QColor hsl = color.toHsl();
  const double lightness = std::clamp(hsl.lightnessF() + delta, 0.0, 1.0);
  QColor result = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(),
                                   static_cast<float>(lightness), hsl.alphaF());
  return result.toRgb();
}

double linear(int byte) {
  const double c = byte / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Factors {
  int shade;
  double a, b, c, d;
};

constexpr std::array<Factors, 9> kSwatch{{{10, 0.8, 0.09, 0.4, 0.98},
                                          {20, 0.87, 0.2, 0, 1},
                                          {30, 0.92, 0.45, 0.7, 0.97},
                                          {40, 0.973, 0.7, 0.9, 0.97},
                                          {50, 1, 1, 1, 1},
                                          {60, 1, 0.97, 0.55, 0.97},
                                          {70, 1, 0.91, 0.1, 0.9},
                                          {80, 1, 0.97, 0, 0.7},
                                          {90, 1, 0.95, 0, 0.4}}};

}  // namespace

QColor lighten(const QColor& color, double amount) { return withLightness(color, amount); }

QColor darken(const QColor& color, double amount) { return withLightness(color, -amount); }

QColor stringToColor(const QString& text) {
  QString value;
  const qsizetype open = text.indexOf(QStringLiteral("(0x"));
  if (open >= 0) {
    const qsizetype from = open + 3;
    const qsizetype close = text.indexOf(QLatin1Char(')'), from);
    value = text.mid(from, close < 0 ? -1 : close - from);
  } else {
    value = text.isEmpty() ? QStringLiteral("ffffffff") : text;
  }
  if (value == QStringLiteral("#ffffff")) value = QStringLiteral("ffffffff");
  bool ok = false;
  const qulonglong parsed = value.toULongLong(&ok, 16);
  const QRgb argb = ok && parsed <= 0xFFFFFFFFull ? static_cast<QRgb>(parsed) : 0u;
  return QColor::fromRgba(argb);
}

QString colorToHex(const QColor& color) {
  return QString::number(color.rgba(), 16).rightJustified(8, QLatin1Char('0'));
}

double relativeLuminance(const QColor& color) {
  const QRgb value = color.rgb();
  return 0.2126 * linear(qRed(value)) + 0.7152 * linear(qGreen(value)) +
         0.0722 * linear(qBlue(value));
}

bool colorIsBright(const QColor& color) { return relativeLuminance(color) >= 0.5; }

QColor calculateTextColor(const QColor& color) {
  // A luminance that is not a number counts as dark.
  return colorIsBright(color) ? QColor(0, 0, 0) : QColor(0xFF, 0xFF, 0xFF);
}

namespace ColorsCalc {

QColor dark(const QColor& color) {
  const QRgb v = color.rgb();
  const auto square = [](int x) { return x * x / 255; };
  return QColor(square(qRed(v)), square(qGreen(v)), square(qBlue(v)));
}

QColor light(const QColor& color) {
  const QRgb v = color.rgb();
  const auto root = [](int x) {
    return static_cast<int>(std::floor(std::sqrt(x / 255.0) * 255.0));
  };
  return QColor(root(qRed(v)), root(qGreen(v)), root(qBlue(v)));
}

QColor tweak(const QColor& color, const QColor& dark, const QColor& light, double a, double b,
             double c, double d) {
  const Argb white{1, 1, 1, 1};
  const Argb black{1, 0, 0, 0};
  const Argb t1 = lerp(argbOf(light), argbOf(color), c);
  const Argb t2 = lerp(argbOf(dark), t1, b);
  const Argb t3 = lerp(white, t2, d);
  return colorOf(lerp(black, t3, a));
}

}  // namespace ColorsCalc

QColor getMaterialColor(const QColor& color, int shade) {
  if (shade == 0) return QColor(0, 0, 0);
  if (shade == 100) return QColor(0xFF, 0xFF, 0xFF);
  const QColor dark = ColorsCalc::dark(color);
  const QColor light = ColorsCalc::light(color);
  for (const Factors& f : kSwatch) {
    if (f.shade == shade) return ColorsCalc::tweak(color, dark, light, f.a, f.b, f.c, f.d);
  }
  return color;
}

namespace MaterialColors {

QColor c(const QColor& color, int shade) { return getMaterialColor(color, shade); }

QColor b(const QColor& color, int step) {
  if (step <= 0) return QColor(0, 0, 0);
  if (step >= 100) return QColor(0xFF, 0xFF, 0xFF);
  return step < 50 ? darken(color, (50 - step) / 100.0) : lighten(color, (step - 50) / 100.0);
}

}  // namespace MaterialColors

QString colorToCssRgba(const QColor& color) {
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(color.red())
      .arg(color.green())
      .arg(color.blue())
      .arg(color.alpha());
}

}  // namespace zym
