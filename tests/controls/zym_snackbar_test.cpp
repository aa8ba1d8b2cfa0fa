#include "controls/widgets/zym_snackbar.h"
#include "controls/control_options.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace zym {
namespace {

using namespace std::chrono_literals;

// Keeps the waits the snack bar asks for, to be fired by the test.
struct ManualClock {
  struct Wait {
    std::chrono::milliseconds delay;
    std::function<void()> action;
  };
  std::vector<Wait> waits;

  routing::Scheduler scheduler() {
    return [this](std::chrono::milliseconds delay, QObject*, std::function<void()> action) {
      waits.push_back({delay, std::move(action)});
    };
  }
};

class ZymSnackbarTest : public ::testing::Test {
 protected:
  ZymSnackbarTest() {
    host_.resize(900, 600);
    host_.show();
    ZymSnackbarOverlay::installService(&service_);
  }
  ~ZymSnackbarTest() override { ZymSnackbarOverlay::installService(nullptr); }

  [[nodiscard]] QString shown() const {
    return service_.current() ? service_.current()->text() : QStringLiteral("-");
  }

  QWidget host_;
  ManualClock clock_;
  routing::SnackBarService service_{[this] { return &host_; }, clock_.scheduler()};
};

TEST_F(ZymSnackbarTest, ANewNoticeReplacesTheCurrentOneAtOnce) {
  zymSnackbar(QStringLiteral("First"));
  EXPECT_EQ(shown(), QStringLiteral("First"));
  zymSnackbar(QStringLiteral("Second"));
  EXPECT_EQ(shown(), QStringLiteral("Second"));
  EXPECT_EQ(service_.pendingCount(), 0);
  // The first one's time-out does not close the second.
  ASSERT_EQ(clock_.waits.size(), 2u);
  clock_.waits[0].action();
  EXPECT_EQ(shown(), QStringLiteral("Second"));
}

TEST_F(ZymSnackbarTest, ClosesAfterThreeSecondsOrItsOwnDurationWithoutRunningOnTap) {
  int taps = 0;
  zymSnackbar({.text = QStringLiteral("Saved"), .onTap = [&taps] { ++taps; }});
  ASSERT_EQ(clock_.waits.size(), 1u);
  EXPECT_EQ(clock_.waits[0].delay, 3000ms);
  clock_.waits[0].action();
  EXPECT_EQ(shown(), QStringLiteral("-"));
  EXPECT_EQ(taps, 0);

  zymSnackbar({.text = QStringLiteral("Long"), .duration = 7s});
  EXPECT_EQ(clock_.waits.back().delay, 7000ms);
}

TEST_F(ZymSnackbarTest, AClickClosesTheNoticeThenRunsOnTap) {
  QString seenWhenTapped;
  zymSnackbar({.text = QStringLiteral("Open"), .onTap = [&] { seenWhenTapped = shown(); }});
  ASSERT_NE(service_.current(), nullptr);
  QTest::mouseClick(service_.current(), Qt::LeftButton);
  EXPECT_EQ(seenWhenTapped, QStringLiteral("-"));
}

TEST_F(ZymSnackbarTest, ThemeColoursWidthLimitAndTypeIcon) {
  zymSnackbar({.text = QStringLiteral("Careful"), .type = ZymSnarkBarType::warning});
  routing::SnackBar* bar = service_.current();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->palette().color(QPalette::Window), zymtheme().colorMain);
  EXPECT_EQ(bar->palette().color(QPalette::WindowText), zymtheme().colorMainText);
  EXPECT_LE(bar->width(), 640);
  EXPECT_EQ(bar->x(), (host_.width() - bar->width()) / 2);
  EXPECT_NE(bar->findChild<QLabel*>(QStringLiteral("snackBarIcon")), nullptr);

  zymSnackbar(QStringLiteral("Plain"));
  EXPECT_EQ(service_.current()->findChild<QLabel*>(QStringLiteral("snackBarIcon")), nullptr);
}

}  // namespace
}  // namespace zym
