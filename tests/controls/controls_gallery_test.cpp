#include "l10n/app_language.h"
#include "tests/controls/gallery/controls_gallery_view.h"
#include "tests/support/event_loop.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace zym {
namespace {

// The glyph indexes of a text as the widget's font (with fallbacks) draws it; glyph 0 is a
// missing glyph.
int missingGlyphs(const QString& text, const QFont& font, int* thai) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  while (layout.createLine().isValid()) {
  }
  layout.endLayout();
  int missing = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    missing += static_cast<int>(run.glyphIndexes().count(0u));
    const QRawFont raw = run.rawFont();
    for (const QChar c : text) {
      if (c.script() == QChar::Script_Thai && raw.supportsCharacter(c)) ++*thai;
    }
  }
  return missing;
}

TEST(ControlsGallery, InThaiEveryShownTextHasRealGlyphs) {
  ASSERT_FALSE(QFontDatabase::families(QFontDatabase::Thai).isEmpty())
      << "no font on this machine covers Thai (install fonts-thai-tlwg)";
  ControlsGalleryView gallery;
  gallery.resize(720, 2400);
  gallery.setLanguage(QStringLiteral("th"));
  gallery.show();
  testsupport::spinFor(std::chrono::milliseconds(20));
  const QImage image = gallery.grab().toImage();
  ASSERT_FALSE(image.isNull());

  int texts = 0;
  int thai = 0;
  QStringList shown;
  for (const QLabel* label : gallery.findChildren<QLabel*>()) {
    if (label->text().isEmpty() || !label->isVisible()) continue;
    ++texts;
    shown << label->text();
    EXPECT_EQ(missingGlyphs(label->text(), label->font(), &thai), 0) << label->text().toStdString();
  }
  for (const QAbstractButton* button : gallery.findChildren<QAbstractButton*>()) {
    if (button->text().isEmpty()) continue;
    EXPECT_EQ(missingGlyphs(button->text(), button->font(), &thai), 0)
        << button->text().toStdString();
  }
  EXPECT_GT(texts, 20);
  EXPECT_GT(thai, 0) << "no Thai text drawn";
  EXPECT_TRUE(shown.contains(QStringLiteral("ต้องการการยืนยัน"))) << "the confirmation title in Thai";
  EXPECT_TRUE(shown.contains(QStringLiteral("คัดลอก"))) << "the error display's copy button in Thai";
  l10n::AppLanguage::reset();
}

TEST(ControlsGallery, LanguageSwitchRebuildsThePage) {
  ControlsGalleryView gallery;
  gallery.setLanguage(QStringLiteral("ru"));
  bool russian = false;
  for (const QLabel* label : gallery.findChildren<QLabel*>()) {
    russian = russian || label->text() == QStringLiteral("Нужно подтверждение");
  }
  EXPECT_TRUE(russian);
  gallery.setLanguage(QStringLiteral("en"));
  for (const QLabel* label : gallery.findChildren<QLabel*>()) {
    EXPECT_NE(label->text(), QStringLiteral("Нужно подтверждение"));
  }
  l10n::AppLanguage::reset();
}

}  // namespace
}  // namespace zym
