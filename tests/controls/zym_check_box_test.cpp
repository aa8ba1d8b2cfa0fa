#include "controls/zym_check_box.h"
#include "controls/zym_switch_horizontal.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

using zym::ZymCheckBox;
using zym::ZymCheckBoxOptions;

TEST(ZymCheckBoxTest, TapsByMode) {
  const struct {
    const char* name;
    ZymCheckBoxOptions options;
    bool initial;
    std::vector<bool> reported;  // after two taps
    bool shown;                  // before the parent redraws
  } cases[] = {
      {"plain", {}, false, {true, false}, false},
      {"toggle inside", {.toggleInside = true}, false, {true, false}, false},
      {"toggle inside once more", {.toggleInside = true}, true, {false, true}, true},
      {"radio", {.radio = true}, true, {true, true}, true},
      {"disabled", {.disabled = true}, true, {}, true},
  };
  for (const auto& c : cases) {
    std::vector<bool> reported;
    ZymCheckBox box(
        QStringLiteral("Remember me"), [&reported](bool v) { reported.push_back(v); }, c.initial,
        c.options);
    box.tap();
    box.tap();
    EXPECT_EQ(reported, c.reported) << c.name;
    EXPECT_EQ(box.shownValue(), c.shown) << c.name;
  }
}

TEST(ZymCheckBoxTest, PlainBoxShowsNewValueAtRedraw) {
  bool last = false;
  ZymCheckBox box(
      QStringLiteral("A"), [&last](bool v) { last = v; }, false);
  box.tap();
  EXPECT_TRUE(last);
  EXPECT_FALSE(box.shownValue());
  box.refresh();
  EXPECT_TRUE(box.shownValue());
}

TEST(ZymTextInputTest, ReportsChangesAndClearsOnce) {
  std::vector<QString> reported;
  zym::ZymTextInput input({.label = QStringLiteral("name"),
                           .value = QStringLiteral("abc"),
                           .onChanged = [&reported](const QString& t) { reported.push_back(t); }});
  EXPECT_EQ(input.field()->text(), QStringLiteral("abc"));
  EXPECT_EQ(input.field()->placeholderText(), QStringLiteral("NAME"));
  input.field()->setText(QStringLiteral("abcd"));
  input.clearButton()->click();
  input.clearButton()->click();
  EXPECT_EQ(reported, (std::vector<QString>{"abcd", ""}));
}

}  // namespace

namespace {

TEST(ZymSwitchHorizontalTest, UnsetStyleFallsBackToPlainDefaults) {
  zym::ControlOptions palette;
  palette.zymSwitchHorizontalStyle = {};
  const auto style = zym::ZymSwitchHorizontalStyle{}.style(palette);
  EXPECT_EQ(*style.frameColor, QColor(Qt::gray));
  EXPECT_EQ(*style.trackColor, QColor(Qt::black));
  EXPECT_EQ(*style.thumbColorActive, QColor(Qt::red));
  EXPECT_EQ(*style.trackWidth, 30.0);
  EXPECT_EQ(*style.trackHeight, 10.0);
  EXPECT_EQ(*style.thumbWidth, 10.0);
  EXPECT_EQ(*style.thumbHeight, 10.0);
  zym::ZymSwitchHorizontalStyle own;
  own.trackColor = QColor(Qt::blue);
  EXPECT_EQ(*own.style(palette).trackColor, QColor(Qt::blue));
}

TEST(ZymSwitchHorizontalTest, TapAsksTheCallerAndChildReplacesLabel) {
  int taps = 0;
  zym::ZymSwitchHorizontal plain(false, QStringLiteral("Sound"), [&taps] { ++taps; });
  QTest::mouseClick(&plain, Qt::LeftButton);
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(plain.value());  // the caller decides
  plain.setValue(true);
  EXPECT_EQ(plain.track()->knobPosition(), 1.0);
  EXPECT_EQ(plain.label()->text(), QStringLiteral("Sound"));
  auto* child = new QLabel(QStringLiteral("custom"));
  zym::ZymSwitchHorizontal withChild(true, QStringLiteral("Sound"), {}, child);
  EXPECT_EQ(withChild.label(), nullptr);
  EXPECT_EQ(child->parentWidget(), &withChild);
}

}  // namespace
