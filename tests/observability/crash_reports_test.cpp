#include "observability/crash_reports.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using observability::CrashReportEvent;
using observability::CrashReports;

const char* const kSecrets[] = {"s3cr3t-token", "hunter2", "424242", "bearer-xyz", "q=private"};

QString everything(const CrashReportEvent& event) {
  QString text = event.message + event.scope.fingerprint.join(QLatin1Char(' '));
  for (auto it = event.scope.tags.cbegin(); it != event.scope.tags.cend(); ++it) {
    text += it.key() + it.value();
  }
  for (auto it = event.scope.contexts.cbegin(); it != event.scope.contexts.cend(); ++it) {
    text += QString::fromUtf8(QJsonDocument(it.value()).toJson());
  }
  return text;
}

class CrashReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = CrashReports::install(
        {[this](const CrashReportEvent& event) { captured.push_back(event); },
         [this](const observability::CrashReportBreadcrumb& crumb) { crumbs.push_back(crumb); },
         [this](const QString& key, const QString& value) { tags.insert(key, value); }});
  }
  void TearDown() override { CrashReports::install(previous); }

  CrashReports::Client previous;
  std::vector<CrashReportEvent> captured;
  std::vector<observability::CrashReportBreadcrumb> crumbs;
  QMap<QString, QString> tags;
};

TEST_F(CrashReportsTest, EventsLeaveWithoutTokensPasswordsCodesOrQueries) {
  observability::CrashReportScope scope;
  scope.fingerprint = {QStringLiteral("boot-stage-error"),
                       QStringLiteral("https://h/Api?token=s3cr3t-token")};
  scope.tags = {{QStringLiteral("boot.stage"), QStringLiteral("connecting")},
                {QStringLiteral("authToken"), QStringLiteral("bearer-xyz")}};
  scope.contexts.insert(
      QStringLiteral("boot"),
      QJsonObject{
          {QStringLiteral("password"), QStringLiteral("hunter2")},
          {QStringLiteral("statusCode"), 500},
          {QStringLiteral("server"), QStringLiteral("https://h.example/p?q=private")},
          {QStringLiteral("nested"),
           QJsonObject{{QStringLiteral("securityCode"), QStringLiteral("424242")}}},
          {QStringLiteral("note"), QStringLiteral(R"({"token": "s3cr3t-token"} code=424242)")}});
  CrashReports::captureMessage(
      QStringLiteral("boot failed at /Api/Auth/CheckToken?token=s3cr3t-token"),
      observability::CrashReportLevel::warning, scope);
  ASSERT_EQ(captured.size(), 1u);
  const QString text = everything(captured[0]);
  for (const char* secret : kSecrets) {
    EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret << "\n" << text.toStdString();
  }
  const QJsonObject boot = captured[0].scope.contexts.value(QStringLiteral("boot"));
  EXPECT_EQ(boot.value(QStringLiteral("statusCode")).toInt(), 500);  // no secret
  EXPECT_EQ(boot.value(QStringLiteral("server")).toString(), QStringLiteral("https://h.example/p"));
  EXPECT_EQ(captured[0].scope.tags.value(QStringLiteral("boot.stage")),
            QStringLiteral("connecting"));
}

TEST_F(CrashReportsTest, BreadcrumbsAndTagsAreScrubbedToo) {
  CrashReports::addBreadcrumb({QStringLiteral("sign-in?code=424242"),
                               QStringLiteral("boot"),
                               {{QStringLiteral("token"), QStringLiteral("s3cr3t-token")},
                                {QStringLiteral("step"), QStringLiteral("prefs")}},
                               observability::CrashReportLevel::info,
                               {}});
  CrashReports::setTag(QStringLiteral("link"), QStringLiteral("https://h/x?q=private"));
  ASSERT_EQ(crumbs.size(), 1u);
  EXPECT_FALSE(crumbs[0].message.contains(QStringLiteral("424242")));
  EXPECT_EQ(crumbs[0].data.value(QStringLiteral("token")).toString(), QStringLiteral("***"));
  EXPECT_EQ(crumbs[0].data.value(QStringLiteral("step")).toString(), QStringLiteral("prefs"));
  EXPECT_EQ(tags.value(QStringLiteral("link")), QStringLiteral("https://h/x"));
}

TEST(CrashReportsWithoutClientTest, EverythingIsDroppedAndAFailingClientStaysInside) {
  const auto previous = CrashReports::install({});
  EXPECT_FALSE(CrashReports::isInstalled());
  CrashReports::captureMessage(QStringLiteral("x"), observability::CrashReportLevel::info, {});
  CrashReports::install(
      {[](const CrashReportEvent&) { throw std::runtime_error("down"); }, {}, {}});
  EXPECT_NO_THROW(
      CrashReports::captureMessage(QStringLiteral("x"), observability::CrashReportLevel::info, {}));
  CrashReports::install(previous);
}

}  // namespace
