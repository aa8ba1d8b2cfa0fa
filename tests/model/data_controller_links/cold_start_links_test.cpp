// The pending start link opened once the user is loaded: the order of priority, unavailable
// and malformed objects, against the local back-end.
#include "model/data_controller/cold_start_links.h"
#include "link_backend.h"
#include "model/data_controller/link_objects.h"
#include "model/data_controller/payment_return_bridge.h"
#include "platform/preferences/preference_store.h"
#include "recording_pages.h"
#include "tests/support/event_loop.h"

#include <QTemporaryDir>

#include <functional>

namespace linkstest {
namespace {

class ColdStartLinks : public LinkBackendTest {
 protected:
  void SetUp() override {
    LinkBackendTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    store_ = preferences::PreferenceStore::open(dir_.filePath(QStringLiteral("prefs.sqlite")));
    payments_ = std::make_unique<model::PaymentReturnBridge>(
        store_, pages_,
        model::PaymentReturnBridge::Hooks{
            [this](const QString&, const QString&) -> QCoro::Task<QStringList> {
              ++statusCalls_;
              co_return statusAnswer_;
            },
            {},
            [] { return std::int64_t{1'000'000}; }});
    services_.pages = &pages_;
    services_.payments = payments_.get();
    services_.lookup = [](const QString& type, const QString& id, const QStringList& refs) {
      return model::loadLinkObject(type, id, refs);
    };
    services_.findDirectLinkByName =
        [this](const QString& name) -> QCoro::Task<std::optional<QString>> {
      co_return directLinks_.contains(name) ? std::optional<QString>(directLinks_.value(name))
                                            : std::nullopt;
    };
    services_.findLatestMainTournamentOfRegular =
        [](const QString&) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    services_.socialPostExists = [](const QString&) -> QCoro::Task<bool> { co_return false; };
    services_.restorePendingInviteAccount = []() -> QCoro::Task<bool> { co_return false; };
    services_.accessLinkInProgress = [this] { return accessInProgress_; };
    services_.openAccessLink = [this](const QString& id) -> QCoro::Task<> {
      pages_.events << QStringLiteral("accessLink ") + id;
      co_return;
    };
    services_.confirmPlatformAuth = [](model::EDeepLinkMode,
                                       const QMap<QString, QString>&) -> QCoro::Task<> {
      throw std::runtime_error("refused");
      co_return;
    };
    services_.completeSocialSignIn = [](model::EDeepLinkMode,
                                        const QMap<QString, QString>&) -> QCoro::Task<bool> {
      co_return false;
    };
    services_.isPaymentDocPaid = [](const QString& id) { return model::isPaymentDocPaid(id); };
  }

  bool check() { return testsupport::runTask(model::checkDeepLink(link_, services_)); }

  QTemporaryDir dir_;
  std::shared_ptr<preferences::PreferenceStore> store_;
  RecordingPages pages_;
  std::unique_ptr<model::PaymentReturnBridge> payments_;
  model::ColdStartLinkServices services_;
  model::PendingStartLink link_;
  QMap<QString, QString> directLinks_;
  QStringList statusAnswer_{QStringLiteral("pending")};
  int statusCalls_ = 0;
  bool accessInProgress_ = false;
};

struct PriorityCase {
  const char* name;
  std::function<void(model::PendingStartLink&)> pending;
  bool result;
  QStringList events;
};

TEST_F(ColdStartLinks, OpensTheFirstPendingFieldInTheOrderOfPriority) {
  put(QStringLiteral("DiplomaItem"), guid(1));
  put(QStringLiteral("CompanyItem"), guid(2));
  put(QStringLiteral("MatchItem"), guid(3));
  put(QStringLiteral("Tournament"), guid(4));
  put(QStringLiteral("PlayerItem"), guid(5));
  put(QStringLiteral("TeamItem"), guid(6));
  put(QStringLiteral("TeamItem"), guid(7), /*deleted=*/true);

  const std::vector<PriorityCase> cases = {
      {"nothing pending", [](auto&) {}, false, {}},
      {"playback route before everything",
       [](auto& l) {
         l.pendingPlaybackRoute = QStringLiteral("/own_playback?stream=5");
         l.deepLinkMatchId = guid(3);
       },
       true,
       {QStringLiteral("replace /own_playback?stream=5")}},
      {"certificate before match",
       [](auto& l) {
         l.deepLinkDiplomaId = guid(1);
         l.deepLinkMatchId = guid(3);
       },
       true,
       {QStringLiteral("diploma ") + guid(1)}},
      {"organiser without back button",
       [](auto& l) {
         l.deepLinkCompanyId = guid(2);
         l.deepLinkTournamentId = guid(4);
       },
       true,
       {QStringLiteral("matchListBase"),
        QStringLiteral("open /company CompanyItem %1 noBack").arg(guid(2))}},
      {"support request before match",
       [](auto& l) {
         l.feedbackMatchId = guid(3);
         l.deepLinkMatchId = guid(3);
       },
       true,
       {QStringLiteral("feedback ") + guid(3)}},
      {"match before tournament",
       [](auto& l) {
         l.deepLinkMatchId = guid(3);
         l.deepLinkTournamentId = guid(4);
       },
       true,
       {QStringLiteral("matchListBase"), QStringLiteral("open /match MatchItem ") + guid(3)}},
      {"main tournament",
       [](auto& l) {
         l.deepLinkTournamentId = guid(4);
         l.deepLinkMode = model::EDeepLinkMode::mainTournament;
       },
       true,
       {QStringLiteral("matchListBase"),
        QStringLiteral("open /main-tournament Tournament %1 current").arg(guid(4))}},
      {"player before team",
       [](auto& l) {
         l.deepLinkPlayerId = guid(5);
         l.deepLinkTeamId = guid(6);
       },
       true,
       {QStringLiteral("matchListBase"),
        QStringLiteral("open /player_profile PlayerItem ") + guid(5)}},
      {"deleted team",
       [](auto& l) { l.deepLinkTeamId = guid(7); },
       false,
       {QStringLiteral("dialog unavailable nextFrameDelayed")}},
      {"team that is no GUID",
       [](auto& l) { l.deepLinkTeamId = QStringLiteral("abc"); },
       false,
       {QStringLiteral("dialog invalid nextFrameDelayed")}},
      {"stadium that is no GUID",
       [](auto& l) {
         l.pageRoute = QStringLiteral("/stadium");
         l.pageObjectId = QStringLiteral("abc");
       },
       true,
       {QStringLiteral("matchListBase"), QStringLiteral("dialog invalid nextFrameDelayed")}},
      {"policy page",
       [](auto& l) { l.pageRoute = QStringLiteral("/privacy-policy"); },
       true,
       {QStringLiteral("matchListBase"), QStringLiteral("push /privacy-policy")}},
      {"news without id",
       [](auto& l) { l.deepLinkMode = model::EDeepLinkMode::news; },
       true,
       {QStringLiteral("replace /news_list"), QStringLiteral("open /news News ")}},
      {"organiser list last",
       [](auto& l) { l.deepLinkCompanyListId = guid(2); },
       true,
       {QStringLiteral("matchListBase"), QStringLiteral("companyList")}},
      {"broadcast screen",
       [](auto& l) {
         l.deepLinkMode = model::EDeepLinkMode::videoStreaming;
         l.streamingScreenId = QStringLiteral("S1");
         l.deepLinkMatchId = guid(3);
       },
       true,
       {QStringLiteral("streaming S1")}},
      {"access link while another is activated",
       [](auto& l) {
         l.deepLinkMode = model::EDeepLinkMode::getAccess;
         l.getAccessObjectId = guid(9);
       },
       true,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    link_ = {};
    pages_.events.clear();
    accessInProgress_ = std::string(c.name) == "access link while another is activated";
    c.pending(link_);
    EXPECT_EQ(check(), c.result);
    EXPECT_EQ(pages_.events, c.events);
  }
}

TEST_F(ColdStartLinks, AnUnavailableFieldIsClearedSoTheNextCallFallsThrough) {
  put(QStringLiteral("TeamItem"), guid(7), /*deleted=*/true);
  put(QStringLiteral("PlayerItem"), guid(5));
  link_.deepLinkTeamId = guid(7);
  link_.pageRoute = QStringLiteral("/club");
  link_.pageObjectId = guid(8);

  EXPECT_FALSE(check());
  EXPECT_TRUE(link_.deepLinkTeamId.isEmpty());
  pages_.events.clear();

  EXPECT_TRUE(check());
  EXPECT_EQ(pages_.events, (QStringList{QStringLiteral("matchListBase"),
                                        QStringLiteral("open /club ClubItem ") + guid(8)}));
}

TEST_F(ColdStartLinks, AMatchThatCannotBeReadStillOpens) {
  link_.deepLinkMatchId = guid(3);
  server_.stop();
  EXPECT_TRUE(check());
  EXPECT_EQ(pages_.events, (QStringList{QStringLiteral("matchListBase"),
                                        QStringLiteral("open /match MatchItem ") + guid(3)}));
}

TEST_F(ColdStartLinks, AnEmptyAccessLinkIsInvalidAndResetsTheMode) {
  link_.deepLinkMode = model::EDeepLinkMode::getAccess;
  EXPECT_FALSE(check());
  EXPECT_EQ(link_.deepLinkMode, model::EDeepLinkMode::none);
  EXPECT_EQ(pages_.events, QStringList{QStringLiteral("dialog invalid nextFrame")});

  pages_.events.clear();
  link_.deepLinkMode = model::EDeepLinkMode::getAccess;
  link_.getAccessObjectId = guid(9);
  EXPECT_TRUE(check());
  EXPECT_EQ(pages_.events, QStringList{QStringLiteral("accessLink ") + guid(9)});
  EXPECT_EQ(link_.deepLinkMode, model::EDeepLinkMode::getAccess);
}

TEST_F(ColdStartLinks, DirectLinks) {
  put(QStringLiteral("CompanyItem"), guid(2));
  directLinks_.insert(QStringLiteral("reds-club"), guid(2) + QStringLiteral(".CompanyItem"));
  directLinks_.insert(QStringLiteral("cup-2025"), guid(4) + QStringLiteral(".RegularTournament"));
  directLinks_.insert(QStringLiteral("zero"),
                      QStringLiteral("00000000-0000-0000-0000-000000000000.CompanyItem"));

  link_.deepLinkMode = model::EDeepLinkMode::shortLink;
  link_.shortLinkName = QStringLiteral("reds-club");
  EXPECT_TRUE(check());
  EXPECT_TRUE(link_.openEventsTabOnce);
  EXPECT_EQ(link_.deepLinkMode, model::EDeepLinkMode::none);
  EXPECT_EQ(pages_.events,
            (QStringList{QStringLiteral("matchListBase"),
                         QStringLiteral("open /company CompanyItem %1 noBack").arg(guid(2))}));

  for (const char* name : {"cup-2025", "zero", "missing"}) {
    SCOPED_TRACE(name);
    link_ = {};
    pages_.events.clear();
    link_.deepLinkMode = model::EDeepLinkMode::shortLink;
    link_.shortLinkName = QString::fromLatin1(name);
    EXPECT_FALSE(check());
    EXPECT_EQ(pages_.events, QStringList{QStringLiteral("dialog unavailable nextFrameDelayed")});
  }
}

TEST_F(ColdStartLinks, PlatformAuthorisationErrorsShowTheSnackBar) {
  link_.deepLinkMode = model::EDeepLinkMode::vkAuth;
  EXPECT_TRUE(check());
  EXPECT_EQ(pages_.events,
            (QStringList{QStringLiteral("errorSnackbar"), QStringLiteral("push /auth_vk_result")}));
}

TEST_F(ColdStartLinks, AFailedSocialSignInGoesToTheSignInPageAndGoesOn) {
  put(QStringLiteral("MatchItem"), guid(3));
  link_.deepLinkMode = model::EDeepLinkMode::googleAuthUser;
  link_.deepLinkMatchId = guid(3);
  EXPECT_TRUE(check());
  EXPECT_EQ(link_.deepLinkMode, model::EDeepLinkMode::none);
  EXPECT_EQ(pages_.events,
            (QStringList{QStringLiteral("replace /login"), QStringLiteral("matchListBase"),
                         QStringLiteral("open /match MatchItem ") + guid(3)}));
}

TEST_F(ColdStartLinks, AStartErrorBecomesANormalStart) {
  link_.deepLinkTournamentId = guid(4);
  server_.stop();
  int reported = 0;
  EXPECT_FALSE(testsupport::runTask(
      model::checkStartDeepLink(link_, services_, [&](std::exception_ptr) { ++reported; })));
  EXPECT_EQ(reported, 1);
}

// A payment left open by an earlier run.
TEST_F(ColdStartLinks, APaidDocumentOpensTheSuccessPageAndForgetsThePayment) {
  server_.putRecord("PaymentDoc", {{"id", guid(20).toStdString()}, {"isPaid", true}});
  testsupport::runTask(payments_->rememberPendingPhonePePayment(QStringLiteral("o1"), guid(20),
                                                                QStringLiteral("/tournament")));
  EXPECT_TRUE(check());
  EXPECT_EQ(pages_.events,
            (QStringList{QStringLiteral("paymentSuccess"), QStringLiteral("matchListTabs")}));
  EXPECT_TRUE(payments_->pendingPhonePeDocId().isEmpty());
  EXPECT_FALSE(store_->contains(model::PaymentReturnBridge::kDocIdKey));
  EXPECT_EQ(statusCalls_, 0);
}

TEST_F(ColdStartLinks, AnUnpaidOrUnreadableDocumentKeepsThePaymentUntilTheServerSettlesIt) {
  server_.putRecord("PaymentDoc", {{"id", guid(21).toStdString()}, {"paidSum", 0}});
  testsupport::runTask(payments_->rememberPendingPhonePePayment(QStringLiteral("o1"), guid(21),
                                                                QStringLiteral("/tournament")));
  // Unpaid, and the server says the payment is still pending.
  EXPECT_FALSE(check());
  EXPECT_TRUE(pages_.events.isEmpty());
  EXPECT_EQ(payments_->pendingPhonePeDocId(), guid(21));
  EXPECT_EQ(statusCalls_, 1);

  // The document cannot be read: still pending, the server is asked.
  server_.stop();
  EXPECT_FALSE(check());
  EXPECT_EQ(payments_->pendingPhonePeDocId(), guid(21));
  EXPECT_EQ(store_->getString(model::PaymentReturnBridge::kDocIdKey), guid(21));
  EXPECT_EQ(statusCalls_, 2);

  // The server says it failed: now it is given up.
  statusAnswer_ = {QStringLiteral("failed")};
  EXPECT_TRUE(check());
  EXPECT_EQ(pages_.events, (QStringList{QStringLiteral("paymentFailed ") + guid(21),
                                        QStringLiteral("matchListTabs")}));
  EXPECT_TRUE(payments_->pendingPhonePeDocId().isEmpty());
}

}  // namespace
}  // namespace linkstest

namespace linkstest {
namespace {

TEST_F(ColdStartLinks, APaidSumCountsAsPaid) {
  server_.putRecord("PaymentDoc", {{"id", guid(22).toStdString()}, {"paidSum", 50.0}});
  testsupport::runTask(
      payments_->rememberPendingPhonePePayment(QStringLiteral("o1"), guid(22), QString()));
  EXPECT_TRUE(check());
  EXPECT_EQ(pages_.events.first(), QStringLiteral("paymentSuccess"));
  EXPECT_EQ(statusCalls_, 0);
}

TEST_F(ColdStartLinks, AMissingPaymentDocumentIsNoFailure) {
  testsupport::runTask(
      payments_->rememberPendingPhonePePayment(QStringLiteral("o1"), guid(23), QString()));
  EXPECT_FALSE(check());
  EXPECT_EQ(statusCalls_, 1);
  EXPECT_EQ(payments_->pendingPhonePeDocId(), guid(23));
}

}  // namespace
}  // namespace linkstest
