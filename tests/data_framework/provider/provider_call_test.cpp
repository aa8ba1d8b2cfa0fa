// Headers, status mapping and time-outs of the provider's two kinds of calls.
#include "tests/data_framework/provider/provider_fixture.h"
#include "tests/platform/http/stalled_listener.h"

namespace providertest {
namespace {

using backend::BackendReply;
using zym::ZymApiException;
using zym::ZymApiPermissionException;
using zym::ZymHttpFailureKind;

QByteArray headerOf(const backend::ReceivedRequest& request, const char* name) {
  return request.header(name);
}

TEST_F(ProviderTest, EveryCallCarriesTokenProtocolAndAppVersionHeaders) {
  provider->setToken("tok-123");
  (void)testsupport::runTask(listCall("/Api/TestTeam"));
  (void)testsupport::runTask(provider->setLocale("en"));

  for (const auto& request : server.requests()) {
    EXPECT_EQ(headerOf(request, "Authorization"), "tok-123") << request.path.toStdString();
    EXPECT_EQ(headerOf(request, "X-Zym-Protocol-Version"), "1");
    EXPECT_EQ(headerOf(request, "X-Zym-App-Version"), "1.9.620");
  }
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(ProviderTest, HeadersLeaveOutWhatIsNotKnown) {
  provider = makeProvider("");
  EXPECT_EQ(provider->getAuthorizationHeader(), (zym::ZymHeaders{{"X-Zym-Protocol-Version", "1"}}));
  provider->setToken("t");
  EXPECT_EQ(provider->getAuthorizationHeader(),
            (zym::ZymHeaders{{"Authorization", "t"}, {"X-Zym-Protocol-Version", "1"}}));
}

TEST_F(ProviderTest, AnonymousSignInSendsNoSessionHeaders) {
  provider->setToken("stale");
  (void)testsupport::runTask(provider->anonymousLogin());
  const auto requests = server.requestsTo("/Api/Auth/AnonymousLogin");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].hasHeader("Authorization"));
  EXPECT_FALSE(requests[0].hasHeader("X-Zym-Protocol-Version"));
  EXPECT_FALSE(provider->token().isEmpty());
  EXPECT_NE(provider->token(), "stale");
}

TEST_F(ProviderTest, ObjectApiCallsPostTheBodyWithQueryParametersAndReturnTheAnswer) {
  server.putRecord("TestTeam", {{"id", "t1"}, {"name", "Reds"}});
  const QString url = provider->serverUri() + "/Api/TestTeam";
  const auto answer = testsupport::runTask(
      provider->baseRequestList("teams", provider->getAuthorizationHeader(), "GET", {{"Count", 5}},
                                url, {.params = nlohmann::ordered_json{{"trace", "a b+c"}}}));
  ASSERT_TRUE(answer.is_array() || answer.is_object());
  const auto request = server.requestsTo("/Api/TestTeam").at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.json(), (nlohmann::ordered_json{{"Count", 5}}));
  EXPECT_EQ(request.query.queryItemValue("trace", QUrl::FullyDecoded), "a b+c");
}

struct StatusCase {
  const char* name;
  BackendReply reply;
  bool permission;
  int code;
  QString message;
  std::optional<QString> serverCode = std::nullopt;
  std::optional<std::int64_t> retryAfterMs = std::nullopt;
};

TEST_F(ProviderTest, ObjectApiStatusesMapToApiErrors) {
  const QString longMessage(400, QLatin1Char('x'));
  const std::vector<StatusCase> cases = {
      {"400 with message", BackendReply::error(400, "Bad filter"), false, 400, "Bad filter"},
      {"400 html page", BackendReply::text("  <html><body>oops</body></html>", 400), false, 400,
       "Error with Empty server response"},
      {"401", BackendReply::unauthorized(), false, 401, "Authorization error"},
      {"403 with message", BackendReply::error(403, "No rights to edit"), true, 403,
       "No rights to edit"},
      {"403 empty", BackendReply::json(nlohmann::ordered_json::object(), 403), true, 403,
       "Permission denied"},
      {"404", BackendReply::error(404, "No such route"), false, 404, "No such route"},
      {"409 full", BackendReply::conflict("busy", "locked", 1500.7), false, 409, "busy", "locked",
       1500},
      {"409 bare", BackendReply::json(nlohmann::ordered_json::object(), 409), false, 409,
       "Объект временно недоступен"},
      {"500 missing rights",
       BackendReply::error(500, "Outer ---> Middle ---> Not Enough RIGHTS here"), true, 500,
       "Not Enough RIGHTS here"},
      {"500 russian rights", BackendReply::error(500, "Не хватает прав на турнир"), true, 500,
       "Не хватает прав на турнир"},
      {"500 plain", BackendReply::error(500, "db ---> deadlock"), false, 500, "deadlock"},
      {"500 long", BackendReply::error(500, longMessage), false, 500, longMessage.left(300)},
      {"503 text", BackendReply::text("maintenance", 503), false, 503, "maintenance"},
  };
  for (const StatusCase& c : cases) {
    server.failTimes("/Api/Thing", 1, c.reply);
    const auto failure = failureOf<ZymApiException>(listCall("/Api/Thing"));
    ASSERT_TRUE(failure) << c.name;
    const zym::ZymApiError& error = failure->error();
    EXPECT_EQ(error.code, c.code) << c.name;
    EXPECT_EQ(error.message, c.message) << c.name;
    EXPECT_EQ(error.errorType, ZymHttpFailureKind::badResponse) << c.name;
    EXPECT_EQ(error.serverCode, c.serverCode) << c.name;
    EXPECT_EQ(error.retryAfterMs, c.retryAfterMs) << c.name;
    EXPECT_EQ(failure->isPermissionError(), c.permission) << c.name;
  }
}

TEST_F(ProviderTest, APermissionRefusalIsThrownAsItsOwnType) {
  server.failTimes("/Api/Thing", 1, BackendReply::error(403, "No"));
  EXPECT_TRUE(failureOf<ZymApiPermissionException>(listCall("/Api/Thing")).has_value());
  server.failTimes("/Api/Thing", 1, BackendReply::error(500, "boom"));
  bool permission = false;
  try {
    (void)testsupport::runTask(listCall("/Api/Thing"));
  } catch (const ZymApiPermissionException&) {
    permission = true;
  } catch (const ZymApiException&) {
  }
  EXPECT_FALSE(permission);
}

TEST_F(ProviderTest, ASingleCallKeepsTheStatusUninterpreted) {
  server.failTimes("/Api/Auth/SetLocale", 1, BackendReply::unauthorized());
  zym::ZymBaseRequestOptions options{.headers = provider->getAuthorizationHeader()};
  const auto failure = failureOf<ZymApiException>(
      provider->baseRequest("SetLocale", "GET", provider->authUrl("SetLocale"), options));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->error().code, 401);
  EXPECT_EQ(failure->error().message, "Authorization error");
  EXPECT_EQ(failure->error().errorType, ZymHttpFailureKind::badResponse);
}

TEST_F(ProviderTest, ListCallReceiveTimeOutIsCodeTwo) {
  zym::ZymProviderTimings timings = provider->timings();
  timings.defaultReceiveTimeout = 60ms;
  provider->setTimings(timings);
  server.neverAnswer("/Api/Thing", 1);
  const auto failure = failureOf<ZymApiException>(listCall("/Api/Thing"));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->error().code, zym::zym_api_code::transferTimeout);
  EXPECT_EQ(failure->error().message, "Timeout while receiving or sending data");
  EXPECT_EQ(failure->error().errorType, ZymHttpFailureKind::receiveTimeout);
  EXPECT_TRUE(failure->isNetworkError());
}

TEST_F(ProviderTest, ConnectTimeOutsOfBothCallKindsCarryTheirKind) {
  testsupport::StalledListener stalled;
  provider->setServerUri(stalled.baseUrl());
  zym::ZymProviderTimings timings = provider->timings();
  timings.defaultConnectTimeout = 60ms;
  provider->setTimings(timings);

  const auto listFailure = failureOf<ZymApiException>(listCall("/Api/Thing"));
  ASSERT_TRUE(listFailure);
  EXPECT_EQ(listFailure->error().code, zym::zym_api_code::networkFailure);
  EXPECT_EQ(listFailure->error().errorType, ZymHttpFailureKind::connectionTimeout);

  const auto singleFailure = failureOf<ZymApiException>(
      provider->baseRequest("Ping", "GET", stalled.baseUrl() + "/Api/Ping", {.timeout = 60ms}));
  ASSERT_TRUE(singleFailure);
  EXPECT_EQ(singleFailure->error().code, std::nullopt);
  EXPECT_EQ(singleFailure->error().errorType, ZymHttpFailureKind::connectionTimeout);
  EXPECT_TRUE(singleFailure->error().message.value_or("").contains("60 ms"));
}

TEST_F(ProviderTest, OutcomesOfCallsReachTheObserver) {
  std::vector<zym::ZymRequestOutcome> outcomes;
  zym::ZymRequestOutcome::observer() = [&outcomes](const zym::ZymRequestOutcome& outcome) {
    outcomes.push_back(outcome);
    throw std::runtime_error("observer trouble");  // must not disturb the call
  };
  server.failTimes("/Api/Thing", 1, BackendReply::error(400, "no"));
  (void)testsupport::runTask(listCall("/Api/TestTeam"));
  (void)failureOf<ZymApiException>(listCall("/Api/Thing"));

  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].statusCode, 200);
  EXPECT_EQ(outcomes[0].url, server.baseUrl() + "/Api/TestTeam");
  EXPECT_EQ(outcomes[0].errorType, std::nullopt);
  EXPECT_EQ(outcomes[1].statusCode, 400);
  EXPECT_EQ(outcomes[1].errorType, ZymHttpFailureKind::badResponse);
  EXPECT_TRUE(logMentions("ZymRequestOutcome.observer failed: observer trouble"));
}

TEST(ZymRequestOutcomeTest, StripQueryCutsAtTheFirstQueryOrFragmentMark) {
  using zym::ZymRequestOutcome;
  EXPECT_EQ(ZymRequestOutcome::stripQuery(QString("https://h/a#f?x")), "https://h/a");
  EXPECT_EQ(ZymRequestOutcome::stripQuery(QString("https://h/a?x=1#f")), "https://h/a");
  EXPECT_EQ(ZymRequestOutcome::stripQuery(QString("https://h/a")), "https://h/a");
  EXPECT_EQ(ZymRequestOutcome::stripQuery(std::nullopt), "");
}

}  // namespace
}  // namespace providertest
