#include "observability/boot_telemetry.h"
#include "observability/boot_stages.h"
#include "observability/crash_reports.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/app_version.h"
#include "platform/runtime/debug_print.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using observability::BootTelemetry;

// The telemetry is process-wide: each test starts from a forgotten launch on a manual clock.
class BootTelemetryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The boot stage machine of the process keeps its journal in the preferences.
    preferences::PreferenceStore::setInstance(
        preferences::PreferenceStore::open(folder().filePath(QStringLiteral("prefs.sqlite"))));
  }
  static void TearDownTestSuite() { preferences::PreferenceStore::setInstance(nullptr); }
  static QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
  }

  void SetUp() override {
    BootTelemetry::resetForTesting();
    BootTelemetry::setClock(clock);
    previousSink = runtime::setPrintSink([this](const QString& line) { lines << line; });
    previousClient = observability::CrashReports::install(
        {[this](const observability::CrashReportEvent& e) { events.push_back(e); },
         [this](const observability::CrashReportBreadcrumb& b) { crumbs.push_back(b); },
         [this](const QString& key, const QString& value) { tags.insert(key, value); }});
  }
  void TearDown() override {
    runtime::setPrintSink(previousSink);
    observability::CrashReports::install(previousClient);
    BootTelemetry::resetForTesting();
    BootTelemetry::setClock(nullptr);
  }

  std::shared_ptr<observability::ManualBootClock> clock =
      std::make_shared<observability::ManualBootClock>();
  QStringList lines;
  std::vector<observability::CrashReportEvent> events;
  std::vector<observability::CrashReportBreadcrumb> crumbs;
  QMap<QString, QString> tags;
  runtime::PrintSink previousSink;
  observability::CrashReports::Client previousClient;
};

TEST_F(BootTelemetryTest, LaunchPrintsBannerStepsBreadcrumbsAndOneDoneLine) {
  BootTelemetry::step(QStringLiteral("before start"));  // allowed; the clock reads 0
  BootTelemetry::start();
  BootTelemetry::start();  // a second start while running does nothing
  clock->advance(12ms);
  BootTelemetry::step(QStringLiteral("main: runApp"));
  BootTelemetry::step(QStringLiteral("probe"),
                      {{QStringLiteral("errorType"), QStringLiteral("StateError")},
                       {QStringLiteral("stage"), QStringLiteral("unknown")}});
  clock->advance(30ms);
  BootTelemetry::done(QStringLiteral("first"));
  BootTelemetry::done(QStringLiteral("second"));

  const QStringList expected = {
      QStringLiteral("[BOOT] +0ms  before start"),
      QStringLiteral("==================== [BOOT] app version: %1 ====================")
          .arg(QString::fromLatin1(runtime::kAppVersionText)),
      QStringLiteral("[BOOT] +0ms  start"),
      QStringLiteral("[BOOT] +12ms  main: runApp"),
      QStringLiteral("[BOOT] +12ms  probe  {errorType: StateError, stage: unknown}"),
      QStringLiteral("[BOOT] +42ms  DONE (first)"),
  };
  EXPECT_EQ(lines, expected) << lines.join('\n').toStdString();
  EXPECT_TRUE(BootTelemetry::isDone());
  EXPECT_TRUE(observability::BootStages::instance().isFinished());
  EXPECT_EQ(tags.value(QStringLiteral("app.version")),
            QString::fromLatin1(runtime::kAppVersionText));
  ASSERT_EQ(crumbs.size(), 4u);
  EXPECT_EQ(crumbs[3].category, QStringLiteral("boot"));
  EXPECT_EQ(crumbs[3].data.value(QStringLiteral("stage")).toString(), QStringLiteral("unknown"));
  EXPECT_TRUE(events.empty());
  clock->advance(60s);  // the watchdog went with done
  EXPECT_TRUE(events.empty());
}

TEST_F(BootTelemetryTest, HangIsReportedAfterTwentySecondsAndRecoveryAtDone) {
  BootTelemetry::start();
  BootTelemetry::step(QStringLiteral("prefs"));
  clock->advance(19999ms);
  EXPECT_TRUE(events.empty());
  clock->advance(1ms);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].message, QStringLiteral("boot hang"));
  EXPECT_EQ(events[0].level, observability::CrashReportLevel::warning);
  EXPECT_EQ(events[0].scope.fingerprint, QStringList({"boot-hang", "prefs"}));
  EXPECT_EQ(events[0].scope.tags.value(QStringLiteral("boot.lastStep")), QStringLiteral("prefs"));
  EXPECT_EQ(events[0].scope.contexts.value("boot").value("elapsedSec").toInt(), 20);
  EXPECT_TRUE(lines.contains(QStringLiteral("[BOOT][HANG] завис на шаге \"prefs\" спустя 20s")));
  clock->advance(5500ms);
  BootTelemetry::done(QStringLiteral("init finished"));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].message, QStringLiteral("boot recovered"));
  EXPECT_EQ(events[1].scope.contexts.value("boot").value("elapsedSec").toDouble(), 25.5);
}

TEST_F(BootTelemetryTest, ThrottledWatchdogReportsNothing) {
  BootTelemetry::start();
  clock->skip(45s);  // the machine slept; the timer comes far too late
  clock->advance(0ms);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(lines.last().startsWith(QStringLiteral("[BOOT][HANG] watchdog приехал через 45s")));
  EXPECT_TRUE(BootTelemetry::isPlausibleHang(40s));
  EXPECT_FALSE(BootTelemetry::isPlausibleHang(40001ms));
}

}  // namespace
