#include "main/local_boot_smoke.h"
#include "main/boot_smoke_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_view.h"
#include "platform/http/http_overrides.h"
#include "platform/runtime/errors.h"
#include "tests/support/event_loop.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

namespace {

QStringList readLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    return {};
  }
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(BootSmokeLogTest, AppendsToAnExistingLogLineByLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("boot.log"));
  {
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier run\n");
  }
  zelvaro_main::BootSmokeLog log(path);
  ASSERT_TRUE(log.isOpen());
  log.append(QStringLiteral("first"));
  // Flushed at once: visible to a reader before the log is closed.
  EXPECT_EQ(readLines(path), (QStringList{"earlier run", "first"}));
  log.append(QStringLiteral("second"));
  EXPECT_EQ(readLines(path).last(), QStringLiteral("second"));
}

// Runs the smoke test in this (child) process, tries to make an HTTP client while it runs,
// and exits 0 when the attempt was refused with the expected error.
[[noreturn]] void runSmokeWithNetworkAttempt(const QString& logPath) {
  qputenv("ZELVARO_BOOT_SMOKE_LOG", logPath.toUtf8());
  engine::Engine host(engine::EngineProject{}, [](engine::AppContext*) {});
  engine::EngineView view;
  view.resize(320, 240);
  host.run(&view);
  auto smoke = zelvaro_main::runWindowsLocalBootSmoke(host.appContext());

  bool refused = false;
  try {
    auto* client = http::HttpOverrides::current()->createHttpClient(nullptr);
    delete client;
  } catch (const runtime::StateError& e) {
    refused = QString::fromUtf8(e.what()) == QStringLiteral("HTTP disabled in local boot smoke");
  }
  // Long enough for the first frame and the second after it.
  testsupport::spinFor(std::chrono::milliseconds(1800));
  std::_Exit(refused ? 0 : 1);
}

// The death test's child runs this test again from the start; it must find the parent's log.
QString logPathSharedWithChild(const QTemporaryDir& dir) {
  static const char* const kVariable = "ZELVARO_TEST_SMOKE_CHILD_LOG";
  if (qEnvironmentVariableIsSet(kVariable)) {
    return qEnvironmentVariable(kVariable);
  }
  const QString path = dir.filePath(QStringLiteral("smoke.log"));
  qputenv(kVariable, path.toUtf8());
  return path;
}

TEST(LocalBootSmokeDeathTest, NetworkAttemptIsAFailureAndSuppressesDone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QTemporaryDir dir;
  const QString logPath = logPathSharedWithChild(dir);

  EXPECT_EXIT(runSmokeWithNetworkAttempt(logPath), testing::ExitedWithCode(0), "");
  qunsetenv("ZELVARO_TEST_SMOKE_CHILD_LOG");

  const QStringList lines = readLines(logPath);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.first(), QStringLiteral("[BOOT] ZELVARO_LOCAL_BOOT_SMOKE_V1"));
  EXPECT_TRUE(
      lines.contains(QStringLiteral("[BOOT][FAIL] network client attempted during local smoke")));
  for (const QString& line : lines) {
    EXPECT_FALSE(line.contains(QStringLiteral("DONE"))) << line.toStdString();
  }
}

[[nodiscard]] QCoro::Task<> markEnd(QCoro::Task<> task,
                                    std::shared_ptr<std::chrono::steady_clock::time_point> end) {
  co_await std::move(task);
  *end = std::chrono::steady_clock::now();
}

// Runs the smoke test in this (child) process and measures its wait from the end of the first
// frame to its own end. The frame is made to end just past a whole second of the monotonic
// clock, where a coarse one-second timer fires up to 50 ms early. Exits 0 when the wait
// lasted at least a second.
[[noreturn]] void runSmokeMeasuringTheWaitAfterTheFirstFrame() {
  using namespace std::chrono;
  QTemporaryDir dir;
  qputenv("ZELVARO_BOOT_SMOKE_LOG", dir.filePath(QStringLiteral("smoke.log")).toUtf8());
  engine::Engine host(engine::EngineProject{}, [](engine::AppContext*) {});
  engine::EngineView view;
  view.resize(320, 240);
  host.run(&view);

  std::optional<steady_clock::time_point> frameEnd;
  // Connected before the smoke test awaits the frame, so this runs first.
  QObject::connect(host.appContext(), &engine::AppContext::frameRendered, [&frameEnd] {
    if (frameEnd) {
      return;
    }
    const auto nextSecond = ceil<seconds>(steady_clock::now().time_since_epoch());
    std::this_thread::sleep_until(steady_clock::time_point(nextSecond + milliseconds(30)));
    frameEnd = steady_clock::now();
  });
  auto end = std::make_shared<steady_clock::time_point>();
  auto smoke = markEnd(zelvaro_main::runWindowsLocalBootSmoke(host.appContext()), end);
  if (!testsupport::waitUntil([&] { return *end != steady_clock::time_point(); }, seconds(5)) ||
      !frameEnd) {
    std::fprintf(stderr, "the smoke test did not finish\n");
    std::_Exit(2);
  }
  const auto waited = duration_cast<milliseconds>(*end - *frameEnd).count();
  std::fprintf(stderr, "waited %lld ms after the first frame\n", static_cast<long long>(waited));
  std::_Exit(waited >= 1000 ? 0 : 1);
}

TEST(LocalBootSmokeDeathTest, WaitsAtLeastASecondAfterTheFirstFrame) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(runSmokeMeasuringTheWaitAfterTheFirstFrame(), testing::ExitedWithCode(0), "");
}

TEST(LocalBootSmokeTest, MissingLogVariableIsAnError) {
  qunsetenv("ZELVARO_BOOT_SMOKE_LOG");
  engine::Engine host(engine::EngineProject{}, [](engine::AppContext*) {});
  try {
    testsupport::runTask(zelvaro_main::runWindowsLocalBootSmoke(host.appContext()));
    FAIL() << "the smoke test ran without a log";
  } catch (const runtime::StateError& e) {
    EXPECT_STREQ(e.what(), "Boot smoke log missing");
  }
}

}  // namespace
