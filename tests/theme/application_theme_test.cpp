#include "theme/zelvaro_material_theme.h"
#include "theme/zelvaro_qt_theme.h"

#include "platform/routing/snack_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

namespace mt = zelvaro_material_theme;

zym::ControlOptions darkPalette() {
  zym::ControlOptions palette;
  palette.colorMainBack = QColor(0x12, 0x12, 0x12);
  palette.colorText = QColor(0xF0, 0xF0, 0xF0);
  palette.colorModalBack = QColor(0x1E, 0x1E, 0x1E);
  palette.colorSecondary = QColor(0x33, 0x33, 0x33);
  palette.colorTertiary = QColor(0x28, 0x35, 0x93);
  palette.colorPrimary = QColor(0xFF, 0xA0, 0x00);
  return palette;
}

// The colour drawn at a point of a widget, as its window shows it.
QColor pixel(QWidget& widget, QPoint at) {
  QWidget* window = widget.window();
  return window->grab().toImage().pixelColor(widget.mapTo(window, at));
}

::testing::AssertionResult near(const QColor& a, const QColor& b) {
  const QColor x = a.toRgb();
  const QColor y = b.toRgb();
  if (std::abs(x.red() - y.red()) <= 2 && std::abs(x.green() - y.green()) <= 2 &&
      std::abs(x.blue() - y.blue()) <= 2) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << x.name().toStdString() << " drawn, " << y.name().toStdString() << " expected";
}

class ApplicationTheme : public ::testing::Test {
 protected:
  void SetUp() override { zym::ControlOptions::setInstance(zym::ControlOptions{}); }
  void TearDown() override {
    QObject::disconnect(connection_);
    qApp->setStyleSheet(QString());
    zym::ControlOptions::setInstance(zym::ControlOptions{});
  }

  QMetaObject::Connection connection_;
};

TEST_F(ApplicationTheme, NewPaletteIncrementsTheRevisionAndInstallsIt) {
  const int before = mt::_paletteRevision().value();
  int seen = -1;
  QObject context;
  mt::_paletteRevision().subscribe(&context, [&seen](int revision) { seen = revision; });
  mt::applyZelvaroPalette(darkPalette());
  EXPECT_EQ(mt::_paletteRevision().value(), before + 1);
  EXPECT_EQ(seen, before + 1);
  EXPECT_EQ(zym::ControlOptions::instance(), darkPalette());
  // The same palette again is still a change of palette.
  mt::applyZelvaroPalette(darkPalette());
  EXPECT_EQ(mt::_paletteRevision().value(), before + 2);
}

TEST_F(ApplicationTheme, OpenWidgetsRestyleWhenThePaletteChanges) {
  auto window = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(window.get());
  auto* card = new QFrame;
  card->setProperty("zymCard", true);
  card->setFixedSize(120, 60);
  auto* button = new QPushButton(QStringLiteral("Go"));
  button->setFixedSize(120, 40);
  auto* flat = new QPushButton(QStringLiteral("Later"));
  flat->setFlat(true);
  flat->setFixedSize(120, 40);
  layout->addWidget(card);
  layout->addWidget(button);
  layout->addWidget(flat);
  window->resize(200, 220);
  window->show();

  connection_ = mt::installZelvaroTheme(*qApp);
  QApplication::processEvents();
  const mt::ZelvaroTheme light = mt::buildZelvaroMaterialTheme(zym::ControlOptions::instance());
  EXPECT_EQ(window->palette().color(QPalette::Window), light.colors.pageBackground);
  EXPECT_EQ(window->palette().color(QPalette::Text), light.colors.text);
  EXPECT_TRUE(near(pixel(*card, {60, 30}), light.components.card));
  EXPECT_TRUE(near(pixel(*button, {6, 20}), light.components.elevatedButtonBackground));

  mt::applyZelvaroPalette(darkPalette());  // no restart: the open window follows
  QApplication::processEvents();
  const mt::ZelvaroTheme dark = mt::buildZelvaroMaterialTheme(darkPalette());
  ASSERT_NE(light.colors.pageBackground, dark.colors.pageBackground);
  EXPECT_EQ(window->palette().color(QPalette::Window), dark.colors.pageBackground);
  EXPECT_EQ(qApp->palette().color(QPalette::ToolTipBase), dark.components.snackBarBackground);
  EXPECT_EQ(qApp->palette().color(QPalette::Disabled, QPalette::Text),
            mt::composite(mt::withAlpha(dark.colors.text, 0.38), dark.colors.pageBackground));
  EXPECT_TRUE(near(pixel(*card, {60, 30}), dark.components.card));
  EXPECT_TRUE(near(pixel(*button, {6, 20}), dark.components.elevatedButtonBackground));
  EXPECT_TRUE(near(pixel(*flat, {6, 20}), dark.colors.pageBackground));
  EXPECT_TRUE(near(pixel(*window, {198, 218}), dark.colors.pageBackground));
}

TEST_F(ApplicationTheme, IndicatorsAndSnackBarsTakeTheThemeColours) {
  connection_ = mt::installZelvaroTheme(*qApp);
  const mt::ZelvaroTheme theme = mt::buildZelvaroMaterialTheme(zym::ControlOptions::instance());
  auto host = std::make_unique<QWidget>();
  host->resize(300, 200);
  auto* box = new QCheckBox(QStringLiteral("Remember"), host.get());
  box->setChecked(true);
  box->adjustSize();
  // Two hosts: each bar lies along the bottom of its own.
  auto otherHost = std::make_unique<QWidget>();
  otherHost->resize(300, 200);
  routing::SnackBar* themed =
      new routing::SnackBar({QString(), QStringLiteral("Saved")}, host.get());
  routing::SnackBarMessage red{QString(), QStringLiteral("Failed")};
  red.background = QColor(0xC6, 0x28, 0x28);
  routing::SnackBar* own = new routing::SnackBar(red, otherHost.get());
  otherHost->show();
  host->show();
  themed->place();
  own->place();

  // The checked box is filled with the selection blue.
  const QImage image = box->grab().toImage();
  bool blue = false;
  for (int x = 0; x < image.width() / 3 && !blue; ++x) {
    for (int y = 0; y < image.height() && !blue; ++y) {
      blue = near(image.pixelColor(x, y), theme.colors.selectionBlue);
    }
  }
  EXPECT_TRUE(blue);
  EXPECT_TRUE(near(pixel(*themed, {3, themed->height() / 2}), theme.components.snackBarBackground));
  EXPECT_TRUE(near(pixel(*own, {3, own->height() / 2}), *red.background));
}

}  // namespace
