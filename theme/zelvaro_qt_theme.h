#pragma once

#include "theme/zelvaro_material_theme.h"

#include <QFont>
#include <QMetaObject>
#include <QPalette>
#include <QProxyStyle>
#include <QString>

class QApplication;

namespace zelvaro_material_theme {

// The theme in Qt terms: palette roles for what a palette can say, a style sheet for the
// component themes it cannot, and a proxy style that paints check box and radio indicators
// in the theme's state colours.
[[nodiscard]] QPalette zelvaroPalette(const ZelvaroTheme& theme);
[[nodiscard]] QString zelvaroStyleSheet(const ZelvaroTheme& theme);
// "Inter" when installed, else the system's sans-serif font; body medium size.
[[nodiscard]] QFont zelvaroFont(const ZelvaroTheme& theme);

// Applies the theme to the application: style (once), font, palette and style sheet. Open
// widgets restyle at once; calling it again with a new theme restyles them again.
void applyThemeToApplication(const ZelvaroTheme& theme, QApplication& application);

// Applies the theme of the installed palette now and again after every applyZelvaroPalette,
// for as long as the application lives.
QMetaObject::Connection installZelvaroTheme(QApplication& application);

// Paints check box and radio indicators with the theme's fill, side and check mark colours.
class ZelvaroStyle final : public QProxyStyle {
  Q_OBJECT

 public:
  explicit ZelvaroStyle(ZelvaroTheme theme);

  void setTheme(ZelvaroTheme theme) { theme_ = std::move(theme); }
  [[nodiscard]] const ZelvaroTheme& theme() const { return theme_; }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

 private:
  ZelvaroTheme theme_;
};

// CSS colour text "rgba(r, g, b, a)".
[[nodiscard]] QString cssColor(const QColor& color);

}  // namespace zelvaro_material_theme
