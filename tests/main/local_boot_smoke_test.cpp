#include "main/boot_smoke_log.h"
#include "main/local_boot_smoke.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_view.h"
#include "platform/http/http_overrides.h"
#include "platform/runtime/errors.h"
#include "tests/support/event_loop.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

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
  EXPECT_TRUE(lines.contains(QStringLiteral("[BOOT][FAIL] network client attempted during local smoke")));
  for (const QString& line : lines) {
    EXPECT_FALSE(line.contains(QStringLiteral("DONE"))) << line.toStdString();
  }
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
