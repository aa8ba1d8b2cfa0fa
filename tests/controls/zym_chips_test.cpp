#include "controls/widgets/zym_chips.h"
#include "controls/control_options.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace zym {
namespace {

TEST(MainChips, CrossOnlyForASelectedChipWithAnIcon) {
  const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_ArrowDown);
  const struct {
    bool selected;
    bool withIcon;
    bool cross;
    bool iconShown;
  } cases[] = {{true, true, true, false},
               {false, true, false, true},
               {true, false, false, false},
               {false, false, false, false}};
  for (const auto& c : cases) {
    int closed = 0;
    ZymMainChips chip({.text = QStringLiteral("Goalkeepers"),
                       .selected = c.selected,
                       .icon = c.withIcon ? icon : QIcon(),
                       .onClose = [&closed] { ++closed; }});
    EXPECT_EQ(chip.closeButton() != nullptr, c.cross);
    EXPECT_EQ(chip.iconLabel() != nullptr, c.iconShown);
    const ZymFilterChipsStyle colours = ZymFilterChipsStyle{}.style();
    EXPECT_EQ(chip.background(),
              c.selected ? *colours.selectedBackground : *colours.unselectedBackground);
    if (chip.closeButton()) {
      chip.closeButton()->click();
      EXPECT_EQ(closed, 1);
    }
  }
}

TEST(MainChips, TapOnTheChipAndRemovalOfAnItemChip) {
  int taps = 0;
  ZymMainChips chip({.text = QStringLiteral("U12"), .onTap = [&taps] { ++taps; }});
  chip.show();
  QTest::mouseClick(&chip, Qt::LeftButton);
  EXPECT_EQ(taps, 1);
  int removed = 0;
  HorChipsItem item(QStringLiteral("Riverside FC"), [&removed] { ++removed; });
  item.closeButton()->click();
  EXPECT_EQ(removed, 1);
  EXPECT_LE(item.maximumWidth(), 200);
}

TEST(ZymText, LongPressCopiesTheText) {
  ZymText text(QStringLiteral("Match 2024-05-01"));
  text.copyToClipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Match 2024-05-01"));
}

}  // namespace
}  // namespace zym
