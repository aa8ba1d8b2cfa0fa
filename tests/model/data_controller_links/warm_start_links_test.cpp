// Links that reach the running application: path normalisation, the routing table, access
// and certificate links before and after the start-up data load.
#include "model/data_controller/warm_start_links.h"
#include "link_backend.h"
#include "model/data_controller/link_objects.h"
#include "model/data_controller/payment_return_bridge.h"
#include "model/data_controller/pending_start_link.h"
#include "platform/preferences/preference_store.h"
#include "recording_pages.h"
#include "tests/support/event_loop.h"

#include <QTemporaryDir>

namespace linkstest {
namespace {

TEST(WarmLinkPaths, Normalisation) {
  const struct {
    const char* link;
    const char* path;
  } cases[] = {
      {"zelvaro://api/GetAccess?objectId=1", "/api/GetAccess"},
      {"https://zelvaro.app/app/team?id=1", "/team"},
      {"https://zelvaro.app/app", "/"},
      {"https://zelvaro.app/api/GetAccess", "/api/GetAccess"},
      {"zelvaro:team", "/team"},
      {"https://zelvaro.app", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    EXPECT_EQ(model::normalizeIncomingDeepLinkPath(QUrl(QString::fromLatin1(c.link))),
              QString::fromLatin1(c.path));
  }
  EXPECT_TRUE(model::isGetAccessLinkPath(QStringLiteral("/api/getaccess")));
  EXPECT_TRUE(model::isGetAccessLinkPath(
      model::normalizeIncomingDeepLinkPath(QUrl(QStringLiteral("https://x.app/app/GetAccess")))));
  EXPECT_FALSE(model::isGetAccessLinkPath(QStringLiteral("/api/getaccess/x")));
  EXPECT_TRUE(model::isPaymentSuccessfulLinkPath(QStringLiteral("/payment_successfull")));
  EXPECT_FALSE(model::isPaymentSuccessfulLinkPath(QStringLiteral("/payment_successful")));
  EXPECT_TRUE(model::isPaymentFailedLinkPath(QStringLiteral("/Payment-Failed")));
}

TEST(WarmLinkPaths, DirectLinkNamesAndSocialPosts) {
  EXPECT_EQ(model::directLinkNameFromPath(QStringLiteral("/u/reds%2Dclub")),
            QStringLiteral("reds-club"));
  EXPECT_EQ(model::directLinkNameFromPath(QStringLiteral("/reds_2025/")),
            QStringLiteral("reds_2025"));
  EXPECT_EQ(model::directLinkNameFromPath(QStringLiteral("/team")), std::nullopt);
  EXPECT_EQ(model::directLinkNameFromPath(QStringLiteral("/ab")), std::nullopt);
  EXPECT_EQ(model::directLinkNameFromPath(QStringLiteral("/a/b")), std::nullopt);
  EXPECT_EQ(model::directLinkNameFromPath(QString(40, QLatin1Char('a'))), std::nullopt);
  EXPECT_EQ(model::socialPostIdFromPath(QStringLiteral("/social/post/abc//"), {}),
            QStringLiteral("abc"));
  EXPECT_EQ(model::socialPostIdFromPath(QStringLiteral("/social/post"), QStringLiteral("p1")),
            QStringLiteral("p1"));
  EXPECT_EQ(model::socialPostIdFromPath(QStringLiteral("/social/post"), {}), std::nullopt);
}

class WarmStartLinks : public LinkBackendTest {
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
              co_return QStringList{QStringLiteral("pending")};
            },
            {},
            {}});
    model::WarmStartLinkServices services;
    services.pages = &pages_;
    services.payments = payments_.get();
    services.lookup = [](const QString& type, const QString& id, const QStringList& refs) {
      return model::loadLinkObject(type, id, refs);
    };
    services.warmReady = [this] { return warm_; };
    services.restartFirstScreen = [this] { pages_.events << QStringLiteral("firstScreen"); };
    services.openAccessLink = [this](const QString& id) -> QCoro::Task<> {
      pages_.events << QStringLiteral("accessLink ") + id;
      // A second access link arrives while this one is being activated.
      if (nested_) {
        nested_ = false;
        co_await handler_->handleWarmStartDeepLink(
            QUrl(QStringLiteral("https://x.app/GetAccess?objectId=") + guid(31)));
      }
    };
    services.checkDeepLink = [this]() -> QCoro::Task<> {
      pages_.events << QStringLiteral("checkDeepLink ") + link_.shortLinkName;
      if (link_.shortLinkName == QStringLiteral("broken")) {
        throw std::runtime_error("server unreachable");
      }
      co_return;
    };
    handler_ = std::make_unique<model::WarmStartLinks>(link_, std::move(services));
  }

  void handle(const QString& link) {
    testsupport::runTask(handler_->handleWarmStartDeepLink(QUrl(link)));
  }

  QTemporaryDir dir_;
  std::shared_ptr<preferences::PreferenceStore> store_;
  RecordingPages pages_;
  std::unique_ptr<model::PaymentReturnBridge> payments_;
  model::PendingStartLink link_;
  std::unique_ptr<model::WarmStartLinks> handler_;
  bool warm_ = true;
  bool nested_ = false;
  int statusCalls_ = 0;
};

TEST_F(WarmStartLinks, ObjectPagesOpenAtOnce) {
  const struct {
    QString link;
    QStringList events;
  } cases[] = {
      {QStringLiteral("https://x.app/team?id=") + guid(6),
       {QStringLiteral("open /team TeamItem ") + guid(6)}},
      {QStringLiteral("https://x.app/app/player?id=") + guid(5),
       {QStringLiteral("open /player_profile PlayerItem ") + guid(5)}},
      {QStringLiteral("https://x.app/news_edit?id=") + guid(8),
       {QStringLiteral("open /news News ") + guid(8)}},
      {QStringLiteral("https://x.app/team"), {}},
      {QStringLiteral("https://x.app/team?id=abc"), {QStringLiteral("dialog invalid now")}},
      {QStringLiteral("https://x.app/Team?id=") + guid(6), {}},
      {QStringLiteral("https://x.app/terms-of-service"),
       {QStringLiteral("push /terms-of-service")}},
      {QStringLiteral("https://x.app/feedBack?matchId=") + guid(3),
       {QStringLiteral("feedback ") + guid(3)}},
      {QStringLiteral("https://x.app/feedBack?matchId=1;drop"),
       {QStringLiteral("dialog invalid now")}},
      {QStringLiteral("https://x.app/feedBack"), {}},
      {QStringLiteral("https://x.app/social/post/abc"), {QStringLiteral("dialog invalid now")}},
      {QStringLiteral("https://x.app/social/post/") + guid(40),
       {QStringLiteral("push /social_post ") + guid(40)}},
      {QStringLiteral("https://x.app/u/reds-club"), {QStringLiteral("checkDeepLink reds-club")}},
      {QStringLiteral("https://x.app/broken"), {QStringLiteral("checkDeepLink broken")}},
      {QStringLiteral("https://x.app/") + QString(5000, QLatin1Char('a')), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link.left(80).toStdString());
    pages_.events.clear();
    handle(c.link);
    EXPECT_EQ(pages_.events, c.events);
  }
  EXPECT_EQ(link_.deepLinkSocialPostId, guid(40));
}

TEST_F(WarmStartLinks, PaymentResultLinksWithoutAPendingPaymentOpenTheirPage) {
  handle(QStringLiteral("https://x.app/payment_successfull"));
  handle(QStringLiteral("https://x.app/#payment-failed?x=1"));
  EXPECT_EQ(pages_.events,
            (QStringList{QStringLiteral("paymentSuccess"), QStringLiteral("paymentFailed ")}));
}

TEST_F(WarmStartLinks, APaymentResultLinkLetsTheServerDecideForAPendingPayment) {
  testsupport::runTask(payments_->rememberPendingPhonePePayment(QStringLiteral("o1"), guid(20),
                                                                QStringLiteral("/profile")));
  handle(QStringLiteral("https://x.app/payment-failed"));
  EXPECT_EQ(statusCalls_, 1);
  EXPECT_TRUE(pages_.events.isEmpty());
  EXPECT_EQ(payments_->pendingPhonePeDocId(), guid(20));
}

TEST_F(WarmStartLinks, AccessLinks) {
  handle(QStringLiteral("https://api/GetAccess?objectid=") + guid(30));
  EXPECT_EQ(pages_.events, QStringList{QStringLiteral("accessLink ") + guid(30)});
  EXPECT_EQ(link_.deepLinkMode, model::EDeepLinkMode::getAccess);
  EXPECT_FALSE(handler_->getAccessInProgress());

  // Another access link during an activation only records the new id.
  pages_.events.clear();
  nested_ = true;
  handle(QStringLiteral("https://x.app/GetAccess?objectId=") + guid(30));
  EXPECT_EQ(pages_.events, QStringList{QStringLiteral("accessLink ") + guid(30)});
  EXPECT_EQ(link_.getAccessObjectId, guid(31));
  EXPECT_FALSE(handler_->getAccessInProgress());

  // Before the start-up data load: the first screen handles it.
  pages_.events.clear();
  warm_ = false;
  handle(QStringLiteral("https://x.app/GetAccess?objectId=") + guid(32));
  EXPECT_EQ(pages_.events, QStringList{QStringLiteral("firstScreen")});
  EXPECT_EQ(link_.getAccessObjectId, guid(32));

  pages_.events.clear();
  handle(QStringLiteral("https://x.app/GetAccess?objectId=abc"));
  EXPECT_EQ(pages_.events, QStringList{QStringLiteral("dialog invalid now")});
  EXPECT_EQ(link_.getAccessObjectId, guid(32));
}

TEST_F(WarmStartLinks, CertificateLinks) {
  put(QStringLiteral("DiplomaItem"), guid(1));
  put(QStringLiteral("DiplomaItem"), guid(2), /*deleted=*/true);
  handle(QStringLiteral("https://x.app/?masterObj=") + guid(1) + QStringLiteral(".DiplomaItem"));
  handle(QStringLiteral("https://x.app/?masterObj=") + guid(2) + QStringLiteral(".DiplomaItem"));
  handle(QStringLiteral("https://x.app/team?masterObj=abc.DiplomaItem&id=") + guid(6));
  EXPECT_EQ(pages_.events, (QStringList{QStringLiteral("diploma ") + guid(1),
                                        QStringLiteral("dialog unavailable now")}));

  pages_.events.clear();
  warm_ = false;
  handle(QStringLiteral("https://x.app/?masterObj=") + guid(1) + QStringLiteral(".DiplomaItem"));
  EXPECT_EQ(pages_.events, QStringList{QStringLiteral("firstScreen")});
  EXPECT_EQ(link_.deepLinkDiplomaId, guid(1));
}

TEST(PendingStartLinkCapture, StreamingScreen) {
  model::PendingStartLink link;
  EXPECT_FALSE(link.captureStreamingScreenDeepLink(
      QStringLiteral("/streaming_service/x"), {{QStringLiteral("screen"), QStringLiteral("A")}}));
  EXPECT_EQ(link.deepLinkMode, model::EDeepLinkMode::none);
  EXPECT_TRUE(link.captureStreamingScreenDeepLink(
      QStringLiteral("/streaming_service"), {{QStringLiteral("screen"), QStringLiteral(" A7 ")}}));
  EXPECT_EQ(link.deepLinkMode, model::EDeepLinkMode::videoStreaming);
  EXPECT_EQ(link.streamingScreenId, QStringLiteral("A7"));
  EXPECT_TRUE(link.captureStreamingScreenDeepLink(
      QStringLiteral("/streaming_service"),
      {{QStringLiteral("screen"), QString(300, QLatin1Char('x'))}}));
  EXPECT_TRUE(link.streamingScreenId.isEmpty());
}

}  // namespace
}  // namespace linkstest
