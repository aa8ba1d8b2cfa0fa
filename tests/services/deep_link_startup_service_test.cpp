// The start link: path normalisation, capture into the pending start link, route building
// and the start route; staff links and the start link check's guard.
#include "services/deep_link_startup_service.h"

#include "model/data_controller/pending_start_link.h"
#include "platform/deeplink/start_link.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/debug_print.h"
#include "services/link_language.h"
#include "services/staff_deep_link.h"
#include "services/start_deep_link_guard.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using model::EDeepLinkMode;
using model::PendingStartLink;
using services::DeepLinkStartupService;

constexpr const char* kGuid = "3f1a9d52-0000-4000-8000-000000000001";

TEST(DeepLinkStartupServiceTest, NormalisesPaths) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"zelvaro://api/GetAccess?objectId=1", "/api/GetAccess"},
      {"zelvaro://api/api/GetAccess", "/api/GetAccess"},
      {"zelvaro://app/match?id=1", "/match"},
      {"zelvaro:///app/match?id=1", "/match"},
      {"zelvaro:///app", "/"},
      {"zelvaro:///application", "/application"},
      {"zelvaro://host", "/"},
      {"zelvaro:team", "/team"},
  };
  for (const auto& [link, path] : cases) {
    EXPECT_EQ(DeepLinkStartupService::_normalizeInitialNativeLinkPath(QUrl(link)), path) << link;
  }
}

struct CaptureCase {
  const char* link;
  bool captured;
  std::function<void(const PendingStartLink&)> expect;
};

TEST(DeepLinkStartupServiceTest, CapturesByTheFirstRuleThatApplies) {
  const QString guid = QString::fromLatin1(kGuid);
  const std::vector<CaptureCase> cases = {
      {"zelvaro://app/streaming_service?screen=S1", true,
       [](const PendingStartLink& l) { EXPECT_EQ(l.streamingScreenId, "S1"); }},
      {"zelvaro://app/x?masterObj=d1.DiplomaItem", true,
       [](const PendingStartLink& l) { EXPECT_EQ(l.deepLinkDiplomaId, "d1"); }},
      {"zelvaro://app/x?masterObj=d1.Other", false, nullptr},
      {"zelvaro://app/payment_successfull", true,
       [](const PendingStartLink& l) {
         EXPECT_EQ(l.deepLinkMode, EDeepLinkMode::paymentSuccessful);
       }},
      {"zelvaro://app/pay#payment-successful?x=1", true,
       [](const PendingStartLink& l) {
         EXPECT_EQ(l.deepLinkMode, EDeepLinkMode::paymentSuccessful);
       }},
      {"zelvaro://app/Payment_Failed", true,
       [](const PendingStartLink& l) { EXPECT_EQ(l.deepLinkMode, EDeepLinkMode::paymentFailed); }},
      {"zelvaro://api/GetAccess?objectId=o-1", true,
       [](const PendingStartLink& l) {
         EXPECT_EQ(l.deepLinkMode, EDeepLinkMode::getAccess);
         EXPECT_EQ(l.getAccessObjectId, "o-1");
       }},
      {"zelvaro://api/GetAccess", false, nullptr},
      {"zelvaro://app/u/spring-cup", true,
       [](const PendingStartLink& l) {
         EXPECT_EQ(l.deepLinkMode, EDeepLinkMode::shortLink);
         EXPECT_EQ(l.shortLinkName, "spring-cup");
       }},
      {"zelvaro://app/company?id=c1", true,
       [](const PendingStartLink& l) {
         EXPECT_EQ(l.deepLinkCompanyId, "c1");
         EXPECT_EQ(l.deepLinkCompanyListId, "c1");
       }},
      {"zelvaro:///app/match?id=m1", true,
       [](const PendingStartLink& l) { EXPECT_EQ(l.deepLinkMatchId, "m1"); }},
      {"zelvaro://app/tournament", false, nullptr},
      {"zelvaro://app/main-tournament?id=t1", true,
       [](const PendingStartLink& l) {
         EXPECT_EQ(l.deepLinkTournamentId, "t1");
         EXPECT_EQ(l.deepLinkMode, EDeepLinkMode::mainTournament);
       }},
      {"zelvaro://app/player?id=p1", true,
       [](const PendingStartLink& l) { EXPECT_EQ(l.deepLinkPlayerId, "p1"); }},
      {"zelvaro://app/coach?id=3f1a9d52-0000-4000-8000-000000000001", true,
       [guid](const PendingStartLink& l) { EXPECT_EQ(l.deepLinkCoachId, guid); }},
      {"zelvaro://app/coach?id=c-7", false, nullptr},
      {"zelvaro://app/social/post/p-5/", true,
       [](const PendingStartLink& l) {
         EXPECT_EQ(l.deepLinkMode, EDeepLinkMode::socialPost);
         EXPECT_EQ(l.deepLinkSocialPostId, "p-5");
       }},
      {"zelvaro://app/social/post?id=p-6", true,
       [](const PendingStartLink& l) { EXPECT_EQ(l.deepLinkSocialPostId, "p-6"); }},
      {"zelvaro://app/club?id=k1", true,
       [](const PendingStartLink& l) {
         EXPECT_EQ(l.pageRoute, "/club");
         EXPECT_EQ(l.pageObjectId, "k1");
       }},
      {"zelvaro://app/feedBack?matchId=m9", true,
       [](const PendingStartLink& l) { EXPECT_EQ(l.feedbackMatchId, "m9"); }},
      {"zelvaro://app/news", true,
       [](const PendingStartLink& l) {
         EXPECT_EQ(l.deepLinkMode, EDeepLinkMode::news);
         EXPECT_TRUE(l.deepLinkNewsId.isEmpty());
       }},
      {"zelvaro://app/refund-and-payment-policy", true,
       [](const PendingStartLink& l) { EXPECT_EQ(l.pageRoute, "/refund-and-payment-policy"); }},
      {"zelvaro:///app", false, nullptr},
  };
  for (const CaptureCase& item : cases) {
    SCOPED_TRACE(item.link);
    testsupport::ScopedDataContext context;
    EXPECT_EQ(DeepLinkStartupService::_captureInitialNativeDeepLink(QUrl(item.link)),
              item.captured);
    if (item.expect) item.expect(PendingStartLink::current());
    if (!item.captured) EXPECT_EQ(PendingStartLink::current().deepLinkMode, EDeepLinkMode::none);
  }
}

TEST(DeepLinkStartupServiceTest, BuildsRoutesWithTheQueryPercentEncoded) {
  const QUrl link(QStringLiteral("zelvaro://app/somewhere?a=1&b=c d"));
  EXPECT_EQ(DeepLinkStartupService::routeForLink(link), "/somewhere?a=1&b=c%20d");
  EXPECT_EQ(DeepLinkStartupService::_buildRouteFromUri(QUrl("zelvaro://app/x"), "/x"), "/x");
  QUrl unusual(QStringLiteral("zelvaro://app/x"));
  unusual.setQuery(QStringLiteral("k=%E2%82%AC!*'()~-_.&q=a%2Bb%26c%3D"));
  EXPECT_EQ(DeepLinkStartupService::routeForLink(unusual),
            "/x?k=%E2%82%AC!*'()~-_.&q=a%2Bb%26c%3D");
}

class ConfigureInitialRouteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = runtime::setPrintSink([this](const QString& line) { log << line; });
    preferences::PreferenceStore::setInstance(
        preferences::PreferenceStore::open(folder_.filePath(QStringLiteral("prefs.sqlite"))));
    DeepLinkStartupService::setInitialRoute(DeepLinkStartupService::kDefaultInitialRoute);
  }
  void TearDown() override {
    deeplink::StartLink::set(std::nullopt);
    services::LinkLanguage::clear();
    preferences::PreferenceStore::setInstance(nullptr);
    runtime::setPrintSink(previousSink_);
  }

  testsupport::ScopedDataContext context;
  QStringList log;

 private:
  QTemporaryDir folder_;
  runtime::PrintSink previousSink_;
};

TEST_F(ConfigureInitialRouteTest, WithoutLinkTheDefaultStays) {
  testsupport::runTask(DeepLinkStartupService::configureInitialRoute());
  EXPECT_EQ(DeepLinkStartupService::initialRoute(), "/match");
  EXPECT_TRUE(log.contains("[DeepLinkStartupService] initial app link=null"));
  EXPECT_EQ(PendingStartLink::current().deepLinkMode, EDeepLinkMode::none);
}

TEST_F(ConfigureInitialRouteTest, ACapturedLinkStartsAtTheSplashAndItsLanguageIsKept) {
  deeplink::StartLink::set(QUrl(QStringLiteral("zelvaro://app/app/match?id=m1&lang=th")));
  testsupport::runTask(DeepLinkStartupService::configureInitialRoute());
  EXPECT_EQ(DeepLinkStartupService::initialRoute(), "/");
  EXPECT_EQ(PendingStartLink::current().deepLinkMatchId, "m1");
  EXPECT_EQ(services::LinkLanguage::linkLocale(), "th");
  EXPECT_TRUE(log.contains(
      "[DeepLinkStartupService] resolved initial route: initial=/, normalizedPath=/match, "
      "handledBySplash=true, query={id: m1, lang: th}"))
      << log.join('\n').toStdString();
}

TEST_F(ConfigureInitialRouteTest, AnUncapturedLinkBecomesTheStartRoute) {
  deeplink::StartLink::set(QUrl(QStringLiteral("zelvaro://api/GetAccess")));
  testsupport::runTask(DeepLinkStartupService::configureInitialRoute());
  EXPECT_EQ(DeepLinkStartupService::initialRoute(), "/api/GetAccess");
  deeplink::StartLink::set(QUrl(QStringLiteral("zelvaro://app/tournament")));
  testsupport::runTask(DeepLinkStartupService::configureInitialRoute());
  EXPECT_EQ(DeepLinkStartupService::initialRoute(), "/tournament");
  EXPECT_EQ(PendingStartLink::current().deepLinkMode, EDeepLinkMode::none);
}

TEST(StaffDeepLinkTest, OnlyGuidsAndKeepCapturedHoldsTheFirst) {
  testsupport::ScopedDataContext context;
  using services::staff_deep_link::captureStaffDeepLink;
  EXPECT_FALSE(captureStaffDeepLink("/coach", "12"));
  EXPECT_FALSE(captureStaffDeepLink("/player", kGuid));
  EXPECT_TRUE(captureStaffDeepLink("/referee", kGuid));
  EXPECT_EQ(PendingStartLink::current().deepLinkRefereeId, kGuid);
  const QString other = QStringLiteral("3f1a9d52-0000-4000-8000-00000000000f");
  EXPECT_FALSE(captureStaffDeepLink("/referee", other, /*keepCaptured=*/true));
  EXPECT_TRUE(captureStaffDeepLink("/referee", other));
  EXPECT_EQ(PendingStartLink::current().deepLinkRefereeId, other);
  EXPECT_TRUE(captureStaffDeepLink("/coach", QStringLiteral(" ") + kGuid, true));
}

TEST(StartDeepLinkGuardTest, AFailingCheckCallsTheHandlerOnceAndAnswersFalse) {
  using services::start_deep_link_guard::guardStartDeepLink;
  int calls = 0;
  QString message;
  const auto handler = [&](std::exception_ptr error, const QString&) {
    ++calls;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      message = QString::fromUtf8(e.what());
    }
  };
  EXPECT_FALSE(testsupport::runTask(guardStartDeepLink(
      []() -> QCoro::Task<bool> {
        throw std::runtime_error("no such match");
        co_return true;
      },
      handler)));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(message, "no such match");
  EXPECT_TRUE(testsupport::runTask(
      guardStartDeepLink([]() -> QCoro::Task<bool> { co_return true; }, handler)));
  EXPECT_EQ(calls, 1);
}

}  // namespace
