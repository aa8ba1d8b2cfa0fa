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

TEST(RunnerWindowTest, ClosingEndsTheEventLoopOnlyWithExitOnClose) {
  constexpr int kEndedByTheTest = 7;
  struct Case {
    const char* name;
    bool exitOnClose;
    int status;
  };
  const Case cases[] = {
      {"without exit-on-close: the loop runs on", false, kEndedByTheTest},
      {"with exit-on-close: the close ends the loop", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingWindow window;
    ASSERT_TRUE(window.open(QStringLiteral("marnetto_app"), QPoint(10, 10), QSize(320, 200)));
    window.setExitOnClose(c.exitOnClose);
    window.showNormal();

    QObject context;  // drops what is still queued once the case is over
    QTimer::singleShot(0, &context, [&window, &context] {
      window.close();
      // Two hops: a quit that the close posted is handled before the first one, and the
      // loop it ends stops before the second.
      QMetaObject::invokeMethod(
          &context,
          [&context] {
            QMetaObject::invokeMethod(
                &context, [] { QCoreApplication::exit(kEndedByTheTest); }, Qt::QueuedConnection);
          },
          Qt::QueuedConnection);
    });
    EXPECT_EQ(QApplication::exec(), c.status);
    EXPECT_EQ(window.closings(), 1);
  }
}

}  // namespace
