#include "l10n/app_localizations.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Every glyph a Thai text is drawn with must come from a font that has it: the font the
// layout picked (fallbacks included) maps each character to a real glyph, never glyph 0.
TEST(ThaiRendering, ThaiTextsHaveRealGlyphs) {
  ASSERT_FALSE(QFontDatabase::families(QFontDatabase::Thai).isEmpty())
      << "no font on this machine covers Thai (install fonts-thai-tlwg)";

  const auto thai = l10n::lookupAppLocalizations(QLocale(QStringLiteral("th")));
  const QString text =
      thai->broadcast_preload_from_device(thai->players()) + thai->achievement_restore_days_left(0);

  QLabel label(text);
  label.adjustSize();
  const QImage image = label.grab().toImage();
  ASSERT_FALSE(image.isNull());

  QTextLayout layout(text, label.font());
  layout.beginLayout();
  while (layout.createLine().isValid()) {
  }
  layout.endLayout();
  int thaiGlyphs = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont font = run.rawFont();
    const QList<quint32> indexes = run.glyphIndexes();
    EXPECT_EQ(indexes.count(0u), 0) << "missing glyphs in " << font.familyName().toStdString();
    for (const QChar c : text) {
      if (c.script() == QChar::Script_Thai && font.supportsCharacter(c)) ++thaiGlyphs;
    }
  }
  EXPECT_GT(thaiGlyphs, 0) << "no font of the layout draws Thai";
}

}  // namespace
