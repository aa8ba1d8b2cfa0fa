#include "runner/runner_window.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class RecordingWindow final : public runner::RunnerWindow {
 public:
  [[nodiscard]] int closings() const { return closings_; }

 protected:
  void onClosing() override { ++closings_; }

 private:
  int closings_ = 0;
};

TEST(RunnerWindowTest, OpensHiddenWithTitleAndGeometry) {
  RecordingWindow window;
  ASSERT_TRUE(window.open(QStringLiteral("marnetto_app"), QPoint(10, 10), QSize(320, 200)));
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("marnetto_app"));
  EXPECT_EQ(window.size(), QSize(320, 200));

  auto* content = new QWidget();
  window.attachContent(content);
  window.showNormal();
  EXPECT_EQ(content->parentWidget(), &window);
  EXPECT_EQ(content->geometry(), window.rect());  // fills the client area
}

TEST(RunnerWindowTest, ClosingWithExitOnCloseEndsTheEventLoop) {
  RecordingWindow window;
  ASSERT_TRUE(window.open(QStringLiteral("marnetto_app"), QPoint(10, 10), QSize(320, 200)));
  window.setExitOnClose(true);
  window.showNormal();
  // Only the window may end the loop here, not Qt's own last-window rule.
  const bool quitOnLastWindowClosed = QApplication::quitOnLastWindowClosed();
  QApplication::setQuitOnLastWindowClosed(false);

  QTimer::singleShot(0, &window, [&] { window.close(); });
  // A loop that does not end with the close fails the test instead of hanging it.
  QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(7); });
  const int status = QApplication::exec();
  QApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(window.closings(), 1);
}

}  // namespace
