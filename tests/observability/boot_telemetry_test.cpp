#include "observability/boot_telemetry.h"
#include "platform/runtime/app_version.h"
#include "platform/runtime/debug_print.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using observability::BootTelemetry;

// The telemetry is process-wide, so one test follows a whole launch.
TEST(BootTelemetryTest, LaunchPrintsBannerStepsAndOneDoneLine) {
  QStringList lines;
  auto previous = runtime::setPrintSink([&lines](const QString& line) { lines << line; });

  BootTelemetry::step(QStringLiteral("before start"));  // allowed; the clock reads 0
  BootTelemetry::start();
  BootTelemetry::start();  // a second start while running does nothing
  BootTelemetry::step(QStringLiteral("main: runApp"));
  BootTelemetry::step(QStringLiteral("probe"),
                      {{QStringLiteral("errorType"), QStringLiteral("StateError")},
                       {QStringLiteral("stage"), QStringLiteral("unknown")}});
  BootTelemetry::done(QStringLiteral("first"));
  BootTelemetry::done(QStringLiteral("second"));
  runtime::setPrintSink(previous);

  ASSERT_EQ(lines.size(), 6) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("[BOOT] +0ms  before start"));
  EXPECT_EQ(lines[1],
            QStringLiteral("==================== [BOOT] app version: %1 ====================")
                .arg(QString::fromLatin1(runtime::kAppVersionText)));
  const auto matches = [](const QString& line, const char* pattern) {
    return QRegularExpression(QString::fromLatin1(pattern)).match(line).hasMatch();
  };
  EXPECT_TRUE(matches(lines[2], R"(^\[BOOT\] \+\d+ms  start$)")) << lines[2].toStdString();
  EXPECT_TRUE(matches(lines[3], R"(^\[BOOT\] \+\d+ms  main: runApp$)")) << lines[3].toStdString();
  EXPECT_TRUE(
      matches(lines[4], R"(^\[BOOT\] \+\d+ms  probe  \{errorType: StateError, stage: unknown\}$)"))
      << lines[4].toStdString();
  EXPECT_TRUE(matches(lines[5], R"(^\[BOOT\] \+\d+ms  DONE \(first\)$)")) << lines[5].toStdString();
  EXPECT_TRUE(BootTelemetry::isDone());
}

}  // namespace
