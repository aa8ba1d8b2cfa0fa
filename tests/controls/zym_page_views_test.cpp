#include "controls/zym_page_views.h"
#include "controls/control_options.h"
#include "controls/dialog/zym_dialog_body.h"
#include "controls/simple_tabs/zym_simple_tabs.h"
#include "controls/zym_small_views.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/event_loop.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace zym {
namespace {

TEST(LightAppBar, PaddingFollowsWhichIconListsAreFilled) {
  QWidget icon;
  const struct {
    bool left, right;
    QMargins expected;
  } cases[] = {{false, false, {20, 0, 10, 0}},
               {false, true, {20, 0, 12, 0}},
               {true, false, {12, 0, 0, 0}},
               {true, true, {12, 0, 12, 0}}};
  for (const auto& c : cases) {
    ZymLightAppBar::Options options{.title = QStringLiteral("Matches")};
    if (c.left) options.leftIcons = {&icon};
    if (c.right) options.rightIcons = {&icon};
    EXPECT_EQ(ZymLightAppBar::getPaddings(options), c.expected);
  }
  ZymLightAppBar::Options given{.title = QStringLiteral("x"), .padding = QMargins(1, 2, 3, 4)};
  EXPECT_EQ(ZymLightAppBar::getPaddings(given), QMargins(1, 2, 3, 4));
}

TEST(LightAppBar, IconWithoutContentIsATappableFortyByFortyBox) {
  int taps = 0;
  ZymLigthAppBarIcon icon({.onTap = [&taps] { ++taps; }});
  EXPECT_EQ(icon.size(), QSize(40, 40));
  EXPECT_EQ(icon.iconColor(), MaterialColors::c70(zymtheme().colorTertiary));
  icon.show();
  QTest::mouseClick(&icon, Qt::LeftButton);
  EXPECT_EQ(taps, 1);
}

TEST(LightAppBar, APictureIconIsTintedInThePrimaryColour) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("whistle.svg"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
      "<rect width='20' height='20' fill='#000000'/></svg>");
  file.close();
  ZymLigthAppBarIcon icon({.svg = path});
  EXPECT_EQ(icon.iconColor(), zymtheme().colorPrimary);
  const QImage drawn = icon.grab().toImage();
  EXPECT_EQ(QColor(drawn.pixel(20, 20)).rgb(), zymtheme().colorPrimary.rgb());
}

TEST(BodyWrap, KeepsContentBetweenTheWidthLimitsCentred) {
  auto* child = new QWidget;
  BodyWrap body(child);
  body.resize(1000, 400);
  body.show();
  EXPECT_EQ(child->width(), 640);
  EXPECT_EQ(child->x(), 180);
  body.resize(200, 400);
  EXPECT_EQ(child->width(), 320);
}

TEST(ExpansionPanel, HeaderTapOpensAndClosesTheBody) {
  auto* body = new QLabel(QStringLiteral("body"));
  ZymExpansionPanel panel(new QLabel(QStringLiteral("head")), body, Qt::white, Qt::gray);
  panel.show();
  EXPECT_FALSE(panel.isExpanded());
  EXPECT_FALSE(body->isVisible());
  EXPECT_EQ(panel.arrow()->text(), QStringLiteral("▼"));
  QTest::mouseClick(panel.header(), Qt::LeftButton);
  EXPECT_TRUE(panel.isExpanded());
  EXPECT_TRUE(body->isVisible());
  EXPECT_EQ(panel.arrow()->text(), QStringLiteral("▲"));
  QTest::mouseClick(panel.header(), Qt::LeftButton);
  EXPECT_FALSE(body->isVisible());
}

std::vector<std::shared_ptr<ZymSimpleTabsTab>> threeTabs(std::vector<QString>* tapped) {
  std::vector<std::shared_ptr<ZymSimpleTabsTab>> tabs;
  for (const char* name : {"Events", "Lineups", "Stats"}) {
    tabs.push_back(std::make_shared<ZymSimpleTabsTab>(
        QString::fromLatin1(name), [name] { return new QLabel(QString::fromLatin1(name)); },
        [tapped](ZymSimpleTabsTab& tab) { tapped->push_back(tab.name()); }));
  }
  return tabs;
}

TEST(SimpleTabs, SelectionByNameFallsBackToTheFirstAndNotifiesOnlyOnChange) {
  std::vector<QString> tapped;
  EXPECT_THROW(ZymSimpleTabsController({}), std::invalid_argument);
  ZymSimpleTabsController unknown(threeTabs(&tapped), QStringLiteral("Nope"));
  EXPECT_EQ(unknown.currentTab().name(), QStringLiteral("Events"));

  ZymSimpleTabsController controller(threeTabs(&tapped), QStringLiteral("Stats"));
  EXPECT_EQ(controller.currentTab().name(), QStringLiteral("Stats"));
  QSignalSpy changes(&controller, &ZymSimpleTabsController::changed);
  controller.setCurrentTabName(QStringLiteral("Events"));
  EXPECT_EQ(changes.count(), 1);
  controller.setCurrentTabName(QStringLiteral("Unknown"));  // the first, already current
  EXPECT_EQ(changes.count(), 1);

  // Tapping the current tab notifies nobody but runs its action.
  controller.tabs().front()->onTabTap(controller);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(tapped, std::vector<QString>{QStringLiteral("Events")});
}

TEST(SimpleTabs, BarAndContentFollowTheController) {
  std::vector<QString> tapped;
  ZymSimpleTabsController controller(threeTabs(&tapped));
  ZymSimpleTabs bar(controller);
  std::unique_ptr<QWidget> content(controller.getTabContent());
  bar.resize(300, 40);
  bar.show();
  content->show();
  auto cells = bar.findChildren<QLabel*>(QStringLiteral("zymSimpleTab"));
  ASSERT_EQ(cells.size(), 3);
  QTest::mouseClick(cells[1], Qt::LeftButton);
  EXPECT_EQ(controller.currentTab().name(), QStringLiteral("Lineups"));
  QCoreApplication::processEvents();
  bool shown = false;
  for (const QLabel* label : content->findChildren<QLabel*>()) {
    shown = shown || (label->text() == QStringLiteral("Lineups") && !label->isHidden());
  }
  EXPECT_TRUE(shown);
}

TEST(SmallViews, GridFillsTheLastRowAndRowToColumnSwitchesAboveItsWidth) {
  QList<QWidget*> seven;
  for (int i = 0; i < 7; ++i) seven << new QLabel(QString::number(i));
  ZymGrid grid(seven, {.crossAxisCount = 3});
  EXPECT_EQ(grid.columns(), 3);
  EXPECT_EQ(grid.fillerCount(), 2);
  ZymGrid byWidth({new QLabel(QStringLiteral("a"))}, {.itemWidth = 500});
  EXPECT_EQ(byWidth.columnsFor(300), 1);
  EXPECT_EQ(byWidth.columnsFor(1600), 3);

  ZymRowToColumn flow({new QLabel(QStringLiteral("a")), new QLabel(QStringLiteral("b"))}, 300);
  flow.resize(300, 100);
  flow.show();
  EXPECT_FALSE(flow.isRow()) << "exactly the minimum width is a column";
  flow.resize(301, 100);
  EXPECT_TRUE(flow.isRow());
}

TEST(SmallViews, ASlidableItemUncoversItsActionsWhenDraggedTowardsTheStart) {
  auto* child = new QLabel(QStringLiteral("Riverside FC"));
  ZymSlidableItem item(child, {new QLabel(QStringLiteral("Delete"))}, 0.2);
  item.resize(500, 40);
  item.show();
  EXPECT_FALSE(item.isOpen());
  EXPECT_FALSE(item.actionPane()->isVisible());
  QTest::mousePress(child, Qt::LeftButton, {}, QPoint(400, 20));
  for (int x = 390; x >= 250; x -= 10) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 20), child->mapToGlobal(QPointF(x, 20)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(child, &move);
  }
  QTest::mouseRelease(child, Qt::LeftButton, {}, QPoint(250, 20));
  EXPECT_TRUE(item.isOpen());
  EXPECT_EQ(child->x(), -100);
  EXPECT_TRUE(item.actionPane()->isVisible());
  EXPECT_EQ(item.actionPane()->width(), 100);
  item.close();
  EXPECT_EQ(child->x(), 0);

  auto* plain = new QLabel(QStringLiteral("Plain"));
  ZymSlidableItem still(plain, {});
  EXPECT_EQ(still.actionPane(), nullptr);
}

// Black on its left half, white on its right.
class HalfAndHalf final : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::black);
    painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::white);
  }
};

TEST(SmallViews, GlassBlursWhatLiesBehindAndTintsOnlyWithATint) {
  HalfAndHalf page;
  page.resize(200, 60);
  for (const QColor tint : {QColor(Qt::transparent), QColor(Qt::red)}) {
    QWidget* glass = asGlass(new QWidget, tint, 10, 10);
    glass->setParent(&page);
    glass->setGeometry(0, 0, 200, 60);
    const QImage drawn = glass->grab().toImage();
    const QImage& backdrop = static_cast<ZymGlass*>(glass)->backdrop();
    ASSERT_FALSE(backdrop.isNull());
    const int edge = qGray(backdrop.pixel(100, 30));
    EXPECT_GT(edge, 40) << "blurred across the edge";
    EXPECT_LT(edge, 215);
    const QColor farLeft(drawn.pixel(5, 30));
    if (tint.alpha() == 0) {
      EXPECT_EQ(farLeft.rgb(), QColor(Qt::black).rgb()) << "no tint";
    } else {
      EXPECT_GT(farLeft.red(), farLeft.green()) << "tinted red";
    }
    delete glass;
  }
}

TEST(SmallViews, ListenersRunInOrderAndLeaveByTheirId) {
  ZymListenable listenable;
  std::vector<int> calls;
  const auto listener = [&calls] { calls.push_back(1); };
  const QString first = listenable.addListener(listener);
  const QString second = listenable.addListener(listener);
  listenable.addListener([&calls] { calls.push_back(2); });
  EXPECT_NE(first, second);
  listenable.sendNotify();
  EXPECT_EQ(calls, (std::vector<int>{1, 1, 2}));
  listenable.removeListener(first);
  listenable.removeListener(second);
  calls.clear();
  listenable.sendNotify();
  EXPECT_EQ(calls, std::vector<int>{2});
}

TEST(SmallViews, FitTextShrinksNeverGrowsAndEmptyIsOneByOne) {
  ZymFitText empty{QString()};
  EXPECT_EQ(empty.sizeHint(), QSize(1, 1));
  QFont font;
  font.setPixelSize(20);
  ZymFitText text(QStringLiteral("A rather long title of a tournament"), font);
  text.resize(60, 30);
  text.show();
  EXPECT_LT(text.scale(), 1.0);
  text.resize(2000, 30);
  EXPECT_DOUBLE_EQ(text.scale(), 1.0);
  EXPECT_EQ(cardColor(FootBallCardStyle::red), zymtheme().colorError);
  EXPECT_EQ(toString(FootBallCardStyle::yellow), QStringLiteral("FootBallCardStyle.yellow"));
}

}  // namespace
}  // namespace zym

namespace zym {
namespace {

TEST(DialogBody, WithoutABodyTheControllerRefuses) {
  ZymDialogBodyController controller;
  EXPECT_THROW((void)controller.currentContext(), std::logic_error);
  EXPECT_THROW(testsupport::runTask(controller.openDialog(new QLabel)), std::logic_error);
  {
    ZymDialogBody body(new QLabel(QStringLiteral("page")), controller);
    EXPECT_EQ(controller.currentContext(), &body);
  }
  EXPECT_EQ(controller.currentContext(), nullptr) << "the body has left";
}

TEST(DialogBody, ASheetInsetsTheBodyWhileItIsOpen) {
  ZymDialogBodyController controller;
  ZymDialogBody body(new QLabel(QStringLiteral("page")), controller);
  body.resize(400, 600);
  body.show();
  auto done = std::make_shared<bool>(false);
  auto opened = [](ZymDialogBodyController* c, std::shared_ptr<bool> flag) -> QCoro::Task<> {
    auto sheet = c->openDialog(new QLabel(QStringLiteral("sheet")));
    co_await std::move(sheet);
    *flag = true;
  }(&controller, done);
  ASSERT_TRUE(testsupport::waitUntil([&body] { return body.inset() >= 10.0; }));
  QWidget* sheet = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->objectName() == QStringLiteral("zymBottomSheet"))
      sheet = widget;
  }
  ASSERT_NE(sheet, nullptr);
  EXPECT_LE(sheet->width(), 320);
  static_cast<QDialog*>(sheet)->reject();
  ASSERT_TRUE(testsupport::waitUntil([&] { return *done && body.inset() <= 0.0; }));
}

}  // namespace
}  // namespace zym
