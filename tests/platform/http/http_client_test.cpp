#include "platform/http/http_client.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTimer>

#include "platform/http/flow_context.h"
#include "platform/http/http_overrides.h"
#include "tests/platform/http/raw_http_server.h"
#include "tests/platform/http/stalled_listener.h"
#include "tests/support/event_loop.h"

using namespace std::chrono_literals;
using http::HttpClient;
using http::HttpFailure;
using http::HttpFailureKind;
using http::HttpRequest;
using http::HttpResponse;
using httptest::RawHttpServer;
using httptest::RawReply;
using httptest::RawRequest;

namespace {

RawHttpServer::Handler answering(RawReply reply) {
  return [reply](const RawRequest&) { return reply; };
}

HttpRequest requestTo(const QString& url, QByteArray method = "GET") {
  HttpRequest request;
  request.method = std::move(method);
  request.url = QUrl(url);
  return request;
}

// Runs one call and hands back its failure; fails the test when the call succeeds.
HttpFailure failureOf(HttpClient& client, HttpRequest request) {
  try {
    (void)testsupport::runTask(client.send(std::move(request)));
  } catch (const HttpFailure& failure) {
    return failure;
  }
  ADD_FAILURE() << "the call succeeded";
  return HttpFailure(HttpFailureKind::unknown, QString());
}

TEST(HttpClientTest, SendsJsonBodyAndHeadersInOrderAndDecodesJsonAnswer) {
  RawHttpServer server(answering({.body = R"({"b":1,"a":[true,null]})"}));
  HttpClient client;
  HttpRequest request = requestTo(server.baseUrl() + "/Api/Thing?x=1", "POST");
  request.headers = {{"Authorization", "tok"}, {"X-Zym-Protocol-Version", "1"}};
  request.jsonBody = nlohmann::ordered_json{{"z", 1}, {"a", "text"}};

  const HttpResponse response = testsupport::runTask(client.send(request));

  EXPECT_EQ(response.statusCode, 200);
  EXPECT_EQ(response.data.dump(), R"({"b":1,"a":[true,null]})");
  ASSERT_EQ(server.requests().size(), 1u);
  const RawRequest& received = server.requests().front();
  EXPECT_EQ(received.method, "POST");
  EXPECT_EQ(received.target, "/Api/Thing?x=1");
  EXPECT_EQ(received.body, R"({"z":1,"a":"text"})");
  EXPECT_EQ(received.header("Content-Type"), "application/json");
  QList<QByteArray> names;
  for (const auto& [name, value] : received.headers) {
    if (name == "Authorization" || name == "X-Zym-Protocol-Version") names << name;
  }
  EXPECT_EQ(names, (QList<QByteArray>{"Authorization", "X-Zym-Protocol-Version"}));
}

TEST(HttpClientTest, DecodesAnswersByContentType) {
  struct Case {
    const char* name;
    QByteArray contentType;
    QByteArray body;
    nlohmann::ordered_json expected;
  };
  const std::vector<Case> cases = {
      {"json map", "application/json; charset=utf-8", R"({"k":"v"})", {{"k", "v"}}},
      {"json list", "application/json", "[1,2]", {1, 2}},
      {"empty json body", "application/json", "", nullptr},
      {"plain text", "text/plain", "hello", "hello"},
      {"empty text", "text/plain", "", ""},
  };
  for (const Case& c : cases) {
    RawHttpServer server(answering({.contentType = c.contentType, .body = c.body}));
    HttpClient client;
    const HttpResponse response = testsupport::runTask(client.send(requestTo(server.baseUrl())));
    EXPECT_EQ(response.data, c.expected) << c.name;
  }
}

TEST(HttpClientTest, KeepsAnswersWithinTheirSizeLimitAsRawBytesAndReportsProgress) {
  const QByteArray body(1000, 'x');
  struct Case {
    const char* name;
    QByteArray contentType;
    int chunks;  // more than one: sent chunked, with no total announced
    std::optional<qint64> limit;
    bool fails;
  };
  const std::vector<Case> cases = {
      {"announced too large", "application/octet-stream", 1, 999, true},
      {"streamed too large", "application/octet-stream", 4, 999, true},
      {"exactly the limit", "application/octet-stream", 1, 1000, false},
      {"no limit, streamed", "application/octet-stream", 4, std::nullopt, false},
      {"raw bytes are never read as JSON", "application/json", 1, 1000, false},
  };
  for (const Case& c : cases) {
    RawHttpServer server(
        answering({.contentType = c.contentType, .body = body, .chunks = c.chunks}));
    HttpClient client;
    HttpRequest request = requestTo(server.baseUrl());
    request.maxResponseBytes = c.limit;
    request.rawResponse = true;
    qint64 lastReceived = 0;
    request.onReceiveProgress = [&lastReceived](qint64 received, qint64) {
      lastReceived = received;
    };
    if (c.fails) {
      const HttpFailure failure = failureOf(client, std::move(request));
      EXPECT_EQ(failure.kind(), HttpFailureKind::badResponse) << c.name;
      EXPECT_TRUE(failure.message().contains(QLatin1String("larger than 999 bytes")))
          << c.name << ": " << failure.message().toStdString();
    } else {
      const HttpResponse response = testsupport::runTask(client.send(std::move(request)));
      EXPECT_EQ(response.body, body) << c.name;
      EXPECT_TRUE(response.data.is_null()) << c.name;
      EXPECT_EQ(lastReceived, body.size()) << c.name;
    }
  }
}

TEST(HttpClientTest, AnAnswerCutShortOfItsAnnouncedLengthFails) {
  RawHttpServer server(answering(
      {.contentType = "application/octet-stream", .body = QByteArray(1000, 'x'), .sendOnly = 400}));
  HttpClient client;
  HttpRequest request = requestTo(server.baseUrl());
  request.rawResponse = true;
  const HttpFailure failure = failureOf(client, std::move(request));
  EXPECT_EQ(failure.kind(), HttpFailureKind::connectionError);
  EXPECT_EQ(failure.message(), QStringLiteral("The answer ended after 400 of 1000 bytes"));
}

TEST(HttpClientTest, StatusOutsideSuccessFailsAsBadResponseWithTheAnswer) {
  RawHttpServer server(answering({.status = 404, .body = R"({"message":"gone"})"}));
  HttpClient client;
  const HttpFailure failure = failureOf(client, requestTo(server.baseUrl() + "/x"));
  EXPECT_EQ(failure.kind(), HttpFailureKind::badResponse);
  ASSERT_TRUE(failure.response().has_value());
  EXPECT_EQ(failure.response()->statusCode, 404);
  EXPECT_EQ(failure.response()->data, (nlohmann::ordered_json{{"message", "gone"}}));
}

TEST(HttpClientTest, UnreadableJsonOfASuccessIsABadResponse) {
  RawHttpServer server(answering({.body = "{not json"}));
  HttpClient client;
  const HttpFailure failure = failureOf(client, requestTo(server.baseUrl()));
  EXPECT_EQ(failure.kind(), HttpFailureKind::badResponse);
  ASSERT_TRUE(failure.response().has_value());
  EXPECT_EQ(failure.response()->statusCode, 200);
}

TEST(HttpClientTest, RefusedConnectionIsAConnectionError) {
  quint16 port = 0;
  {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port = probe.serverPort();
  }
  HttpClient client;
  const HttpFailure failure =
      failureOf(client, requestTo(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
  EXPECT_EQ(failure.kind(), HttpFailureKind::connectionError);
  EXPECT_FALSE(failure.response().has_value());
  EXPECT_TRUE(failure.cause().has_value());
}

TEST(HttpClientTest, ConnectTimeOutWhenTheHandshakeNeverCompletes) {
  testsupport::StalledListener stalled;
  HttpClient client({.connectTimeout = 80ms, .receiveTimeout = 10s});
  const HttpFailure failure = failureOf(client, requestTo(stalled.baseUrl()));
  EXPECT_EQ(failure.kind(), HttpFailureKind::connectionTimeout);
  EXPECT_TRUE(failure.message().contains("80 ms"));
}

TEST(HttpClientTest, PerCallTimeOutsWinOverTheClientDefaults) {
  RawHttpServer server(answering({.hold = true}));
  HttpClient client({.connectTimeout = 10s, .receiveTimeout = 10s});
  HttpRequest request = requestTo(server.baseUrl());
  request.receiveTimeout = 60ms;
  const HttpFailure failure = failureOf(client, request);
  EXPECT_EQ(failure.kind(), HttpFailureKind::receiveTimeout);
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpClientTest, ReceiveTimeOutCountsSilenceNotTheWholeAnswer) {
  // Eight pieces 40 ms apart take longer than the limit in all, but no silence reaches it.
  RawHttpServer server(answering(
      {.body = R"({"values":[1,2,3,4,5,6,7,8,9,10,11,12]})", .chunks = 8, .chunkInterval = 40ms}));
  HttpClient client({.connectTimeout = 5s, .receiveTimeout = 200ms});
  const HttpResponse response = testsupport::runTask(client.send(requestTo(server.baseUrl())));
  EXPECT_EQ(response.data["values"].size(), 12u);
}

TEST(HttpClientTest, CancellingAHandleAbortsTheCallInFlight) {
  const auto handle = http::HttpCancelHandle::create();
  // The server takes the request and keeps silent; the caller gives up meanwhile.
  RawHttpServer server([handle](const RawRequest&) {
    QTimer::singleShot(0, [handle] { handle->cancel("user left"); });
    return RawReply{.hold = true};
  });
  HttpClient client;
  HttpRequest request = requestTo(server.baseUrl());
  request.cancelHandle = handle;
  const HttpFailure failure = failureOf(client, request);
  EXPECT_EQ(failure.kind(), HttpFailureKind::cancelled);
  EXPECT_EQ(failure.cause().value_or(QString()), "user left");
}

TEST(HttpClientTest, ACancelledHandleStopsTheCallBeforeItIsSent) {
  RawHttpServer server(answering({}));
  HttpClient client;
  HttpRequest request = requestTo(server.baseUrl());
  request.cancelHandle = http::HttpCancelHandle::create();
  request.cancelHandle->cancel("early");
  EXPECT_EQ(failureOf(client, request).kind(), HttpFailureKind::cancelled);
  testsupport::spinFor(20ms);
  EXPECT_EQ(server.connections(), 0);
}

TEST(HttpClientTest, ClosingTheClientAbortsEveryCallInFlight) {
  HttpClient client;
  RawHttpServer server([&client](const RawRequest&) {
    QTimer::singleShot(0, [&client] { client.close(); });
    return RawReply{.hold = true};
  });
  EXPECT_EQ(failureOf(client, requestTo(server.baseUrl())).kind(), HttpFailureKind::cancelled);
}

class RecordingInterceptor final : public http::HttpInterceptor {
 public:
  RecordingInterceptor(QString name, QStringList& log) : name_(std::move(name)), log_(log) {}
  void onRequest(HttpRequest& request) override {
    log_ << name_ + ":request";
    request.setHeader("X-Seen-By", request.header("X-Seen-By") + name_.toUtf8());
  }
  void onResponse(const HttpRequest&, HttpResponse& response) override {
    log_ << name_ + ":response";
    response.data["seen"] = name_.toStdString();
  }
  void onError(const HttpRequest&, const HttpFailure& failure) override {
    log_ << name_ + ":error:" + http::httpFailureKindName(failure.kind());
  }

 private:
  QString name_;
  QStringList& log_;
};

TEST(HttpClientTest, InterceptorsSeeRequestsInOrderAndOutcomesInReverse) {
  RawHttpServer server([](const RawRequest& request) {
    return request.target == "/fail" ? RawReply{.status = 500} : RawReply{.body = "{}"};
  });
  QStringList log;
  HttpClient client;
  client.addInterceptor(std::make_shared<RecordingInterceptor>("first", log));
  client.addInterceptor(std::make_shared<RecordingInterceptor>("second", log));

  const HttpResponse response = testsupport::runTask(client.send(requestTo(server.baseUrl())));
  (void)failureOf(client, requestTo(server.baseUrl() + "/fail"));

  EXPECT_EQ(server.requests().front().header("X-Seen-By"), "firstsecond");
  // The first added sees the answer last, so its change stands.
  EXPECT_EQ(response.data["seen"], "first");
  EXPECT_EQ(log, (QStringList{"first:request", "second:request", "second:response",
                              "first:response", "first:request", "second:request",
                              "second:error:badResponse", "first:error:badResponse"}));
}

class RefusingInterceptor final : public http::HttpInterceptor {
 public:
  void onRequest(HttpRequest&) override {
    throw HttpFailure(HttpFailureKind::unknown, QStringLiteral("offline mode"));
  }
};

TEST(HttpClientTest, AnInterceptorCanRefuseACallBeforeItIsSent) {
  RawHttpServer server(answering({}));
  HttpClient client;
  client.addInterceptor(std::make_shared<RefusingInterceptor>());
  EXPECT_EQ(failureOf(client, requestTo(server.baseUrl())).message(), "offline mode");
  testsupport::spinFor(20ms);
  EXPECT_EQ(server.connections(), 0);
}

class CountingOverrides final : public http::PlatformHttpOverrides {
 public:
  QNetworkAccessManager* createHttpClient(QObject* parent) override {
    ++created;
    return PlatformHttpOverrides::createHttpClient(parent);
  }
  int created = 0;
};

TEST(HttpClientTest, MakesItsNetworkClientThroughTheInstalledOverrides) {
  auto overrides = std::make_shared<CountingOverrides>();
  http::HttpOverrides::install(overrides);
  RawHttpServer server(answering({.body = "{}"}));
  {
    HttpClient client;
    (void)testsupport::runTask(client.send(requestTo(server.baseUrl())));
    (void)testsupport::runTask(client.send(requestTo(server.baseUrl())));
  }
  http::HttpOverrides::install(nullptr);
  EXPECT_EQ(overrides->created, 1);
}

// A flow's value, as a cancel scope of the data framework would be.
struct Marker final : http::FlowValue {
  explicit Marker(int id) : id(id) {}
  int id;
};

int currentMarker() {
  const auto marker = std::dynamic_pointer_cast<const Marker>(http::FlowContext::current());
  return marker ? marker->id : 0;
}

[[nodiscard]] QCoro::Task<int> markerAfterCall(HttpClient& client, QString url) {
  auto call = client.send(requestTo(url));
  (void)co_await std::move(call);
  co_return currentMarker();
}

[[nodiscard]] QCoro::Task<int> startWithMarker(HttpClient& client, QString url, int id) {
  const http::FlowContext::Installed installed(std::make_shared<Marker>(id));
  return markerAfterCall(client, std::move(url));
}

TEST(HttpClientTest, EachFlowResumesWithItsOwnContextAndOthersNeverSeeIt) {
  RawHttpServer server(answering({.body = "{}", .chunks = 2, .chunkInterval = 10ms}));
  HttpClient client;
  auto first = startWithMarker(client, server.baseUrl(), 1);
  auto second = startWithMarker(client, server.baseUrl(), 2);
  EXPECT_EQ(currentMarker(), 0);
  int seenByTimer = -1;
  QTimer::singleShot(5ms, [&] { seenByTimer = currentMarker(); });
  EXPECT_EQ(testsupport::runTask(std::move(first)), 1);
  EXPECT_EQ(testsupport::runTask(std::move(second)), 2);
  EXPECT_EQ(seenByTimer, 0);
  EXPECT_EQ(currentMarker(), 0);
}

}  // namespace
