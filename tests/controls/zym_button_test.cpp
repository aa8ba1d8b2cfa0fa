#include "controls/zym_button.h"
#include "controls/zym_progress_dialog_helper.h"
#include "platform/reactive/completer.h"
#include "tests/support/event_loop.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace zym {
namespace {

// No progress window in these tests: the guarded run's progress is counted only.
class ZymButtonTest : public ::testing::Test {
 protected:
  ZymButtonTest() {
    previous_ = ZymProgressDialogHelper::installPresenter(
        [](const QString&) { return std::function<void()>([] {}); });
  }
  ~ZymButtonTest() override {
    ZymProgressDialogHelper::installPresenter(previous_);
    testsupport::spinFor(std::chrono::milliseconds(1));
  }

  static void tap(ZymButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

  ZymProgressDialogHelper::Presenter previous_;
};

TEST_F(ZymButtonTest, EveryFormHonoursDisabled) {
  for (const QString style :
       {QString(), QStringLiteral("plus"), QStringLiteral("small"), QStringLiteral("widget")}) {
    int taps = 0;
    int refused = 0;
    ZymButton button(
        {.text = QStringLiteral("Save"),
         .style = style,
         .widget = style == QStringLiteral("widget") ? new QLabel(QStringLiteral("w")) : nullptr,
         .onTap = [&taps] { ++taps; },
         .onDisabledPressed = [&refused] { ++refused; },
         .disabled = true});
    button.resize(200, 50);
    button.show();
    tap(button);
    EXPECT_EQ(taps, 0) << style.toStdString();
    EXPECT_EQ(refused, 1) << style.toStdString();
    EXPECT_EQ(button.backgroundColor().alpha(), 127) << "half transparent";
    button.setDisabledState(false);
    EXPECT_EQ(button.backgroundColor().alpha(), 255);
    tap(button);
    EXPECT_EQ(taps, 1) << style.toStdString();
  }
}

TEST_F(ZymButtonTest, PlainActionsRunInOrderAndAFailureEndsTheTapQuietly) {
  std::vector<int> order;
  ZymButton button(
      {.onPressed = [&order] { order.push_back(1); }, .onTap = [&order] { order.push_back(2); }});
  button.show();
  tap(button);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));

  ZymButton failing({.onPressed = [] { throw std::runtime_error("broken"); },
                     .onTap = [&order] { order.push_back(3); }});
  failing.show();
  tap(failing);
  EXPECT_EQ(order.size(), 2u);
  EXPECT_FALSE(failing.isBusy());
}

TEST_F(ZymButtonTest, InertWhileItsAsynchronousActionRuns) {
  int started = 0;
  int after = 0;
  reactive::Completer<bool> gate;
  ZymButton button({.onTapAsync = [&]() -> QCoro::Task<bool> {
                      ++started;
                      const bool answer = co_await gate;
                      co_return answer;
                    },
                    .onAfterTapAsync = [&after] { ++after; }});
  button.show();
  tap(button);
  EXPECT_TRUE(button.isBusy());
  tap(button);
  tap(button);
  EXPECT_EQ(started, 1) << "no double submission";
  gate.complete(true);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !button.isBusy(); }));
  EXPECT_EQ(after, 1);
  // Ready again once the action has ended; an answer false skips the after-action.
  gate = reactive::Completer<bool>();
  tap(button);
  EXPECT_EQ(started, 2);
  gate.complete(false);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !button.isBusy(); }));
  EXPECT_EQ(after, 1);
}

TEST_F(ZymButtonTest, AFailingAsynchronousActionSkipsTheAfterAction) {
  int after = 0;
  ZymButton button({.onTapAsync = []() -> QCoro::Task<bool> {
                      throw std::runtime_error("server down");
                      co_return true;
                    },
                    .onAfterTapAsync = [&after] { ++after; }});
  button.show();
  tap(button);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !button.isBusy(); }));
  EXPECT_EQ(after, 0);
}

TEST_F(ZymButtonTest, LabelOnlyWhenTextIsGivenAndWidthFollowsAutoWidth) {
  ZymButton empty({});
  EXPECT_TRUE(empty.labelText().isEmpty());
  EXPECT_EQ(empty.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  ZymButton compact({.text = QStringLiteral("Go"), .autoWidth = true});
  EXPECT_EQ(compact.labelText(), QStringLiteral("Go"));
  EXPECT_EQ(compact.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  ZymButton fixed({.text = QStringLiteral("Go"), .width = 120});
  EXPECT_EQ(fixed.width(), 130);  // with the theme's margin of 5 each side
  EXPECT_EQ(fixed.height(), 50);
}

}  // namespace
}  // namespace zym
