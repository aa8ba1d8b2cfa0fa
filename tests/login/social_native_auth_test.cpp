// The native providers' parts: the phone dialog and Telegram's website sign-in over HTTP
// (against the local back-end standing in for the sign-in service).
#include "login/social_native_auth.h"
#include "backend/local_backend.h"
#include "l10n/app_language.h"
#include "tests/support/event_loop.h"

#include <QLabel>
#include <QLineEdit>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

TEST(TelegramWebLoginClient, RequestsPollsAndFetchesInOneCookieSession) {
  backend::LocalBackend server;
  ASSERT_TRUE(server.start());
  int polls = 0;
  QList<QByteArray> cookies;
  server.addRoute("POST", QStringLiteral("/tg/auth/request"), [](const backend::ReceivedRequest&) {
    backend::BackendReply reply = backend::BackendReply::text("true");
    reply.headers.append(
        qMakePair(QByteArray("Set-Cookie"), QByteArray("stel_tsession=abc; Path=/")));
    return reply;
  });
  server.addRoute("POST", QStringLiteral("/tg/auth/login"),
                  [&](const backend::ReceivedRequest& request) {
                    cookies << request.header("Cookie");
                    return backend::BackendReply::text(++polls < 2 ? "false" : "true");
                  });
  server.addRoute("POST", QStringLiteral("/tg/auth/get"), [&](const backend::ReceivedRequest&) {
    return backend::BackendReply::json({{"user", {{"id", 42}, {"hash", "h"}}}});
  });

  login::TelegramWebLoginClient client(QStringLiteral("1234567890"), QStringLiteral("example.org"),
                                       QUrl(server.baseUrl() + QStringLiteral("/tg")));
  testsupport::runTask(client.requestConfirmation(QStringLiteral("+60 12 345 678")));
  EXPECT_FALSE(testsupport::runTask(client.isConfirmed()));
  EXPECT_TRUE(testsupport::runTask(client.isConfirmed()));
  const std::optional<Json> user = testsupport::runTask(client.fetchUser());
  ASSERT_TRUE(user.has_value());
  EXPECT_EQ((*user)["id"], 42);

  const auto requests = server.requestsTo(QStringLiteral("/tg/auth/request"));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().body, QByteArray("phone=6012345678"));
  EXPECT_EQ(requests.front().query.queryItemValue(QStringLiteral("bot_id")),
            QStringLiteral("1234567890"));
  EXPECT_EQ(requests.front().query.queryItemValue(QStringLiteral("origin")),
            QStringLiteral("example.org"));
  EXPECT_EQ(requests.front().query.queryItemValue(QStringLiteral("embed")), QStringLiteral("1"));
  // The polls belong to the session the request opened.
  EXPECT_EQ(cookies, (QList<QByteArray>{"stel_tsession=abc", "stel_tsession=abc"}));

  // An answer without user data gives none.
  server.addRoute("POST", QStringLiteral("/tg/auth/get"), [](const backend::ReceivedRequest&) {
    return backend::BackendReply::json({{"error", "expired"}});
  });
  EXPECT_FALSE(testsupport::runTask(client.fetchUser()).has_value());
  server.stop();
}

TEST(DefaultSocialLoginDialog, ASubmitFailureIsShownAndTheDialogStaysOpen) {
  l10n::AppLanguage::reset();
  QStringList submitted;
  bool fail = true;
  login::DefaultSocialLoginDialog dialog(QStringLiteral("MAX"), QStringLiteral("Login"),
                                         [&](QString phone) -> QCoro::Task<> {
                                           submitted << phone;
                                           if (fail)
                                             throw login::SocialPollFailure("Login timeout");
                                           co_return;
                                         });
  dialog.show();
  dialog.phoneField()->setText(QStringLiteral("+60123456789"));
  testsupport::runTask(dialog.submit());
  EXPECT_EQ(submitted, QStringList{QStringLiteral("+60123456789")});
  EXPECT_EQ(dialog.errorText(), QStringLiteral("Login timeout"));
  EXPECT_TRUE(dialog.isVisible());

  fail = false;
  testsupport::runTask(dialog.submit());
  EXPECT_EQ(submitted.size(), 2);
  EXPECT_TRUE(dialog.errorText().isEmpty());
}

}  // namespace
