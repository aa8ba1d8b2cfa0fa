#include "observability/crash_report_client.h"
#include "observability/crash_reports.h"
#include "observability/field_usage_telemetry.h"
#include "observability/ui_freeze_telemetry.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using observability::CrashReportBreadcrumb;
using observability::CrashReports;
using observability::FieldUsageTelemetry;

class FieldUsageTelemetryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FieldUsageTelemetry::reset();
    previous = CrashReports::install(
        {{}, [this](const CrashReportBreadcrumb& crumb) { crumbs.push_back(crumb); }, {}});
  }
  void TearDown() override {
    CrashReports::install(previous);
    FieldUsageTelemetry::reset();
  }

  CrashReports::Client previous;
  std::vector<CrashReportBreadcrumb> crumbs;
};

TEST_F(FieldUsageTelemetryTest, LeavesOneBreadcrumbPerTypeAndFieldPerRun) {
  for (int i = 0; i < 3; ++i) {
    FieldUsageTelemetry::_onEmptyFieldAccess(QStringLiteral("Match"), QStringLiteral("score"));
  }
  FieldUsageTelemetry::_onEmptyFieldAccess(QStringLiteral("Match"), QStringLiteral("stadium"));
  FieldUsageTelemetry::_onEmptyFieldAccess(QStringLiteral("Team"), QStringLiteral("score"));
  // The other finding about the same field is its own key.
  FieldUsageTelemetry::_onAsyncReferentDuringBuild(QStringLiteral("Match"), QStringLiteral("score"),
                                                   QStringLiteral("persistentCallbacks"));
  FieldUsageTelemetry::_onAsyncReferentDuringBuild(QStringLiteral("Match"), QStringLiteral("score"),
                                                   QStringLiteral("transientCallbacks"));

  ASSERT_EQ(crumbs.size(), 4u);
  EXPECT_EQ(crumbs[0].message, QStringLiteral("empty field access: Match.score"));
  EXPECT_EQ(crumbs[0].category, QStringLiteral("field_usage"));
  EXPECT_EQ(crumbs[1].message, QStringLiteral("empty field access: Match.stadium"));
  EXPECT_EQ(crumbs[2].message, QStringLiteral("empty field access: Team.score"));
  EXPECT_EQ(crumbs[3].message, QStringLiteral("referent loaded during build: Match.score"));
  EXPECT_EQ(crumbs[3].data.value(QStringLiteral("phase")).toString(),
            QStringLiteral("persistentCallbacks"));

  // A new run reports again.
  FieldUsageTelemetry::reset();
  FieldUsageTelemetry::_onEmptyFieldAccess(QStringLiteral("Match"), QStringLiteral("score"));
  EXPECT_EQ(crumbs.size(), 5u);
}

TEST_F(FieldUsageTelemetryTest, BreadcrumbsAreScrubbed) {
  FieldUsageTelemetry::_onEmptyFieldAccess(QStringLiteral("https://host/p?token=s3cr3t"),
                                           QStringLiteral("f"));
  ASSERT_EQ(crumbs.size(), 1u);
  EXPECT_FALSE(crumbs[0].message.contains(QStringLiteral("s3cr3t")));
}

TEST(CrashReportDsnTest, AcceptsOnlyTheEndpointForm) {
  const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(observability::isValidCrashReportDsn(
      QStringLiteral("https://%1@reports.example.org/1").arg(key)));
  EXPECT_TRUE(observability::isValidCrashReportDsn(
      QStringLiteral("https://%1@o7.reports.example.org/42").arg(key)));
  const QString bad[] = {
      QString(),
      QStringLiteral("http://%1@reports.example.org/1").arg(key),
      QStringLiteral("https://%1@reports.example.org/1").arg(key.toUpper()),
      QStringLiteral("https://%1@reports.example.org/1").arg(key.left(31)),
      QStringLiteral("https://%1a@reports.example.org/1").arg(key),
      QStringLiteral("https://%1:secret@reports.example.org/1").arg(key),
      QStringLiteral("https://reports.example.org/1"),
      QStringLiteral("https://%1@/1").arg(key),
      QStringLiteral("https://%1@reports.example.org/").arg(key),
      QStringLiteral("https://%1@reports.example.org/0").arg(key),
      QStringLiteral("https://%1@reports.example.org/api/1").arg(key),
      QStringLiteral("https://%1@reports.example.org/1?x=1").arg(key),
      QStringLiteral("https://%1@reports.example.org/1#f").arg(key),
  };
  for (const QString& dsn : bad) {
    EXPECT_FALSE(observability::isValidCrashReportDsn(dsn)) << dsn.toStdString();
  }
}

TEST(CrashReportDsnTest, TheOptionsOfThisBuild) {
  qunsetenv("ZELVARO_CRASH_REPORT_DSN");
  const auto options = observability::crashReportOptionsFromEnvironment(QStringLiteral("1.2+3"));
  EXPECT_TRUE(options.dsn.isEmpty());
  EXPECT_EQ(options.environment, QStringLiteral("production"));
  EXPECT_EQ(options.release, QStringLiteral("marnetto_app@1.2+3"));
  EXPECT_EQ(options.tracesSampleRate, 0.0);
}

TEST(CrashReportDsnTest, AMalformedEndpointThrowsBeforeTheApplicationRuns) {
  int runs = 0;
  observability::CrashReportOptions options;
  options.dsn = QStringLiteral("https://nokey@reports.example.org/1");
  EXPECT_THROW(observability::startCrashReportClient(options, [&] { ++runs; }),
               observability::CrashReportDsnError);
  EXPECT_EQ(runs, 0);
  options.dsn.clear();
  observability::startCrashReportClient(options, [&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(CrashReports::isInstalled());
}

TEST(UiFreezeTelemetryTest, OnlyAStallBeyondTheThresholdCounts) {
  using observability::UiFreezeTelemetry;
  EXPECT_EQ(UiFreezeTelemetry::stallOf(UiFreezeTelemetry::kTick), 0ms);
  EXPECT_EQ(UiFreezeTelemetry::stallOf(UiFreezeTelemetry::kTick + UiFreezeTelemetry::kThreshold),
            0ms);
  EXPECT_EQ(
      UiFreezeTelemetry::stallOf(UiFreezeTelemetry::kTick + UiFreezeTelemetry::kThreshold + 1ms),
      UiFreezeTelemetry::kThreshold + 1ms);
}

}  // namespace
