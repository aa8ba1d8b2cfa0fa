#include <gtest/gtest.h>

#include <stdexcept>

#include "service/app_version_format.h"
#include "service/startup_prerequisite.h"
#include "service/startup_read_ahead.h"
#include "tests/service/manual_clock.h"
#include "tests/support/event_loop.h"

namespace {

using namespace std::chrono_literals;
using service::StartupPrerequisite;
using service::StartupReadAhead;

TEST(StartupPrerequisite, RunsItsWorkOnceAndAfterReadyWaitsForIt) {
  int runs = 0;
  StartupPrerequisite prerequisite([](std::exception_ptr, const QString&) {});
  reactive::Completer<bool> release;
  auto work = [&]() -> QCoro::Task<> {
    ++runs;
    co_await release;
  };
  prerequisite.start(work);
  prerequisite.start(work);
  EXPECT_EQ(runs, 1);

  bool ran = false;
  auto waiter = StartupPrerequisite::afterReady(prerequisite, [&]() -> QCoro::Task<int> {
    ran = true;
    co_return 7;
  });
  testsupport::spinFor(20ms);
  EXPECT_FALSE(ran);  // the work still runs
  release.complete(true);
  EXPECT_EQ(testsupport::runTask(std::move(waiter)), 7);
  EXPECT_TRUE(ran);
  EXPECT_EQ(runs, 1);
}

TEST(StartupPrerequisite, FailureGoesToHandlerAndWaitersGoOn) {
  QString reported;
  StartupPrerequisite prerequisite([&](std::exception_ptr, const QString& trace) {
    reported = trace;
    throw std::runtime_error("handler fails too");  // dropped
  });
  prerequisite.start([]() -> QCoro::Task<> {
    throw std::runtime_error("selection broke");
    co_return;
  });
  const int value = testsupport::runTask(
      StartupPrerequisite::afterReady(prerequisite, []() -> QCoro::Task<int> { co_return 3; }));
  EXPECT_EQ(value, 3);
  EXPECT_EQ(reported, QStringLiteral("selection broke"));
}

TEST(StartupPrerequisite, AfterReadyOnNeverStartedRunsAtOnce) {
  StartupPrerequisite prerequisite({});
  EXPECT_FALSE(prerequisite.isStarted());
  EXPECT_EQ(testsupport::runTask(StartupPrerequisite::afterReady(
                prerequisite, []() -> QCoro::Task<int> { co_return 1; })),
            1);
}

TEST(StartupReadAhead, HandsOverWithinFifteenSecondsForTheSameKeyOnly) {
  struct Case {
    std::chrono::milliseconds after;
    const char* consumedKey;
    int expected;  // 1: the prepared load, 2: a load made now
  };
  for (const Case& c : {Case{14s, "u1:2", 1}, Case{15s, "u1:2", 2}, Case{1s, "u1:4", 2}}) {
    SCOPED_TRACE(c.after.count());
    servicetest::ManualClock clock;
    StartupReadAhead<int> readAhead;
    int loads = 0;
    readAhead.prepare(QStringLiteral("u1:2"), [&]() -> QCoro::Task<int> {
      ++loads;
      co_return 1;
    });
    readAhead.prepare(QStringLiteral("u1:2"), [&]() -> QCoro::Task<int> {
      ++loads;
      co_return 9;  // same key: not started
    });
    clock.advance(c.after);
    const int got = testsupport::runTask(
        readAhead.consume(QString::fromUtf8(c.consumedKey), [&]() -> QCoro::Task<int> {
          ++loads;
          co_return 2;
        }));
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(loads, c.expected);
    EXPECT_FALSE(readAhead.holds());
  }
}

TEST(StartupReadAhead, FailedLoadIsForgottenAndTheConsumerLoadsAgain) {
  servicetest::ManualClock clock;
  StartupReadAhead<int> readAhead;
  readAhead.prepare(QStringLiteral("k"), []() -> QCoro::Task<int> {
    throw std::runtime_error("offline");
    co_return 0;
  });
  testsupport::spinFor(10ms);
  EXPECT_FALSE(readAhead.holds());
  EXPECT_EQ(testsupport::runTask(
                readAhead.consume(QStringLiteral("k"), []() -> QCoro::Task<int> { co_return 5; })),
            5);
}

TEST(StartupReadAhead, ConsumerOfAHeldLoadThatFailsLaterSeesTheFailure) {
  servicetest::ManualClock clock;
  StartupReadAhead<int> readAhead;
  reactive::Completer<bool> release;
  readAhead.prepare(QStringLiteral("k"), [release]() -> QCoro::Task<int> {
    co_await release;
    throw std::runtime_error("late failure");
  });
  auto consumer = readAhead.consume(QStringLiteral("k"), []() -> QCoro::Task<int> { co_return 5; });
  release.complete(true);
  EXPECT_THROW(testsupport::runTask(std::move(consumer)), std::runtime_error);
}

TEST(AppVersionFormat, TrimsAndJoinsWithPlus) {
  EXPECT_EQ(app_version_format::formatAppVersion(QStringLiteral("  1.4.2 "), QStringLiteral("   ")),
            QStringLiteral("1.4.2"));
  EXPECT_EQ(app_version_format::formatAppVersion(QStringLiteral("1.4.2"), QStringLiteral(" 57 ")),
            QStringLiteral("1.4.2+57"));
}

TEST(AppVersionFormat, PlatformVersionNoneWithoutVersion) {
  const QString saved = QCoreApplication::applicationVersion();
  QCoreApplication::setApplicationVersion(QString());
  EXPECT_EQ(testsupport::runTask(platform_app_version_io::getPlatformAppVersionImplInternal()),
            std::nullopt);
  QCoreApplication::setApplicationVersion(QStringLiteral("2.0.1"));
  QCoreApplication::instance()->setProperty("buildNumber", QStringLiteral("88"));
  EXPECT_EQ(testsupport::runTask(platform_app_version_io::getPlatformAppVersionImplInternal()),
            std::optional<QString>(QStringLiteral("2.0.1+88")));
  QCoreApplication::setApplicationVersion(saved);
  QCoreApplication::instance()->setProperty("buildNumber", QVariant());
}

}  // namespace
