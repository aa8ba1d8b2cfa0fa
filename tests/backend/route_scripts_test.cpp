// Scripted faults, delays, held and dropped connections, added routes and the request log,
// over real HTTP.

#include "backend/local_backend.h"
#include "platform/datetime/date_time.h"
#include "tests/backend/http_probe.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace backendtest {
namespace {

using json = nlohmann::ordered_json;
using backend::BackendReply;

class RouteScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    server.putRecord("Thing", {{"id", "a"}});
  }

  QString url(const QString& path) const { return server.baseUrl() + path; }
  HttpResult readThings() { return http.postJson(url("/Api/Thing"), json::object()); }

  backend::LocalBackend server;
  HttpProbe http;
};

TEST_F(RouteScriptsTest, ScriptedErrorsCarryTheirStatusAndBody) {
  struct Case {
    BackendReply reply;
    int status;
    json body;
  };
  const std::vector<Case> cases = {
      {BackendReply::error(400, "Bad filter"), 400, {{"message", "Bad filter"}}},
      {BackendReply::unauthorized(), 401, {{"message", "Authorization error"}}},
      {BackendReply::error(403, "Permission denied"), 403, {{"message", "Permission denied"}}},
      {BackendReply::conflict("Busy", "LOCKED", 1500.0),
       409,
       {{"message", "Busy"}, {"code", "LOCKED"}, {"retryAfterMs", 1500.0}}},
      {BackendReply::conflict("Busy"), 409, {{"message", "Busy"}}},
      {BackendReply::error(500, "Outer ---> not enough rights"),
       500,
       {{"message", "Outer ---> not enough rights"}}},
  };
  for (const Case& testCase : cases) {
    server.failTimes("/Api/Thing", 1, testCase.reply);
    const HttpResult result = readThings();
    EXPECT_EQ(result.status, testCase.status);
    EXPECT_EQ(result.json(), testCase.body);
  }
  EXPECT_EQ(readThings().status, 200);
}

TEST_F(RouteScriptsTest, FailTimesThenTheRouteAnswersAgain) {
  server.failTimes("/Api/Thing", 2, BackendReply::conflict("Busy"));
  EXPECT_EQ(readThings().status, 409);
  EXPECT_EQ(readThings().status, 409);
  const HttpResult third = readThings();
  EXPECT_EQ(third.status, 200);
  EXPECT_EQ(third.json().at("results")[0].at("id"), "a");
  // Other paths were never scripted.
  EXPECT_EQ(http.get(url("/Api/Auth/CheckVersion")).status, 200);
}

TEST_F(RouteScriptsTest, ScriptsQueueInOrderAndEveryPathComesLast) {
  server.failTimes("/Api/Thing", 1, BackendReply::error(500, "first"));
  server.failTimes("/Api/Thing", 1, BackendReply::error(400, "second"));
  server.failAlways("*", BackendReply::error(403, "everything"));
  EXPECT_EQ(readThings().status, 500);
  EXPECT_EQ(readThings().status, 400);
  EXPECT_EQ(readThings().status, 403);
  EXPECT_EQ(http.get(url("/Api/GetServerTime")).status, 403);
  server.clearScripts();
  EXPECT_EQ(readThings().status, 200);
}

TEST_F(RouteScriptsTest, DelayedAnswerComesAfterTheDelay) {
  server.delayReplies("/Api/Thing", std::chrono::milliseconds(150), 1);
  QElapsedTimer clock;
  clock.start();
  QNetworkReply* reply = http.start("POST", url("/Api/Thing"), "{}");
  ASSERT_TRUE(testsupport::waitUntil([&] { return server.requestCount() == 1; }));
  EXPECT_FALSE(reply->isFinished());
  const HttpResult result = HttpProbe::finish(reply);
  EXPECT_EQ(result.status, 200);
  EXPECT_GE(clock.elapsed(), 150);
  // Only the one request was delayed.
  EXPECT_EQ(readThings().status, 200);
}

TEST_F(RouteScriptsTest, HeldRequestsGetNoAnswerUntilReleased) {
  server.neverAnswer("/Api/Thing", 1);
  QNetworkReply* reply = http.start("POST", url("/Api/Thing"), "{}");
  ASSERT_TRUE(testsupport::waitUntil([&] { return server.heldCount() == 1; }));
  testsupport::spinFor(std::chrono::milliseconds(50));
  EXPECT_FALSE(reply->isFinished());
  EXPECT_EQ(reply->bytesAvailable(), 0);

  // Other requests are served meanwhile (on their own connection).
  EXPECT_EQ(readThings().status, 200);

  server.releaseHeld();
  const HttpResult result = HttpProbe::finish(reply);
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(server.heldCount(), 0);
}

TEST_F(RouteScriptsTest, StopClosesHeldConnectionsAndDropEndsWithoutAnswer) {
  server.neverAnswer("/Api/Thing");
  QNetworkReply* held = http.start("POST", url("/Api/Thing"), "{}");
  ASSERT_TRUE(testsupport::waitUntil([&] { return server.heldCount() == 1; }));
  server.stop();
  const HttpResult closed = HttpProbe::finish(held);
  EXPECT_EQ(closed.status, 0);
  EXPECT_NE(closed.error, QNetworkReply::NoError);

  // Scripts outlive a restart: the held one still applies until cleared.
  ASSERT_TRUE(server.start());
  server.clearScripts();
  // The client resends a request whose connection closed before any answer, so the drop
  // applies to every request until cleared.
  server.script("/Api/Thing", {.dropConnection = true, .times = backend::RouteScript::kForever});
  const HttpResult dropped = readThings();
  EXPECT_EQ(dropped.status, 0);
  EXPECT_EQ(dropped.error, QNetworkReply::RemoteHostClosedError);
  EXPECT_GE(server.requestsTo("/Api/Thing").size(), 2u);
  server.clearScripts();
  EXPECT_EQ(readThings().status, 200);
}

TEST_F(RouteScriptsTest, AddedRoutesWinOverBuiltInOnesAndUnknownPathsAre404) {
  server.addRoute("POST", "/Api/Thing", [](const backend::ReceivedRequest& request) {
    return BackendReply::json({{"echo", request.json()}});
  });
  server.addRoute("POST", "/Api/GetRights", [](const backend::ReceivedRequest&) {
    return BackendReply::json({{"results", json::array({"admin"})}});
  });
  EXPECT_EQ(http.postJson(url("/Api/Thing"), {{"x", 1}}).json(), (json{{"echo", {{"x", 1}}}}));
  EXPECT_EQ(http.postJson(url("/Api/GetRights"), json::object()).json().at("results")[0], "admin");

  server.removeRoute("POST", "/Api/Thing");
  EXPECT_EQ(readThings().json().at("results")[0].at("id"), "a");

  const HttpResult missing = http.get(url("/nothing/here"));
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.json().at("message"), "No route GET /nothing/here");
}

TEST_F(RouteScriptsTest, RequestLogKeepsMethodPathQueryHeadersAndBody) {
  server.failTimes("/Api/Thing/Post", 1, BackendReply::error(500, "down"));
  http.call("POST", url("/Api/Thing/Post?ReadReferences=a&ReadReferences=b.c"), R"([{"id":"z"}])",
            {{"Authorization", "tok-1"}, {"X-Zym-Protocol-Version", "1"}});
  http.get(url("/Api/GetServerTime"));

  const std::vector<backend::ReceivedRequest> log = server.requests();
  ASSERT_EQ(log.size(), 2u);
  const backend::ReceivedRequest& post = log[0];
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.path, "/Api/Thing/Post");
  EXPECT_EQ(post.query.allQueryItemValues("ReadReferences"), (QStringList{"a", "b.c"}));
  EXPECT_EQ(post.header("authorization"), "tok-1");
  EXPECT_EQ(post.header("X-ZYM-PROTOCOL-VERSION"), "1");
  EXPECT_EQ(post.header("Content-Type"), "application/json");
  EXPECT_FALSE(post.hasHeader("X-Zym-App-Version"));
  EXPECT_EQ(post.json(), json::array({{{"id", "z"}}}));
  EXPECT_FALSE(log[1].hasHeader("Authorization"));
  EXPECT_EQ(server.requestsTo("/Api/GetServerTime").size(), 1u);

  server.clearRequestLog();
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(RouteScriptsTest, ServerTimeIsTheInjectedClockAsUtcIsoText) {
  server.setClock([] {
    return datetime::DateTime::utc(2024, 3, 7, 10, 15, 30, 123000).microsecondsSinceEpoch();
  });
  const HttpResult result = http.get(url("/Api/GetServerTime"));
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body, "2024-03-07T10:15:30.123Z");
}

}  // namespace
}  // namespace backendtest
