// Test programs run headless with a private runtime folder, under a QApplication so that
// widgets, timers and queued calls work as in the program. They need no variable set: each
// runs alone from any folder (the programs they start sit beside them).
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs what the last test left queued: coroutines resumed on the next turn of the event
// loop, deferred deletes. Otherwise they are dropped at exit with what they own, which the
// leak checker of the sanitizer build reports.
void runLeftoverQueuedCalls() {
  for (int turn = 0; turn < 10; ++turn) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QTemporaryDir runtimeDir;
  setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  runLeftoverQueuedCalls();
  return result;
}
