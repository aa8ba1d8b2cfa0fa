// Repeats: the back-off of the retry facility, simple requests and single calls.
#include "data_framework/provider/zym_simple_request.h"
#include "tests/data_framework/provider/provider_fixture.h"

namespace providertest {
namespace {

using backend::BackendReply;
using zym::ZymApiException;
using zym::ZymRetryOptions;

TEST(ZymRetryDelayTest, DoublesFromTheFactorWithinTheRandomisationAndTheCap) {
  const ZymRetryOptions items{
      .maxAttempts = 10, .delayFactor = 200ms, .randomizationFactor = 0.25, .maxDelay = 15s};
  const ZymRetryOptions authConnect{
      .maxAttempts = 3, .delayFactor = 500ms, .randomizationFactor = 0, .maxDelay = 500ms};
  struct Case {
    const ZymRetryOptions* options;
    int attempt;
    double u01;
    std::chrono::milliseconds expected;
  };
  const std::vector<Case> cases = {
      {&items, 1, 0.5, 400ms},       {&items, 1, 0.0, 300ms},    {&items, 1, 1.0, 500ms},
      {&items, 2, 0.5, 800ms},       {&items, 6, 0.5, 12800ms},  {&items, 7, 0.5, 15000ms},
      {&items, 6, 1.0, 15000ms},     {&items, 40, 0.0, 15000ms}, {&authConnect, 1, 0.9, 500ms},
      {&authConnect, 2, 0.1, 500ms},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zym::zymRetryDelay(*c.options, c.attempt, c.u01), c.expected)
        << "attempt " << c.attempt << " u " << c.u01;
  }
}

[[nodiscard]] QCoro::Task<int> failingOperation(int* calls, std::exception_ptr failure) {
  ++*calls;
  std::rethrow_exception(failure);
  co_return 0;
}

TEST(ZymRetryTest, StopsAtOnceOnProgrammingErrorsAndOtherwiseUsesEveryAttempt) {
  struct Case {
    const char* name;
    std::exception_ptr failure;
    int maxAttempts;
    int expectedCalls;
  };
  const std::vector<Case> cases = {
      {"run-time failure", std::make_exception_ptr(std::runtime_error("x")), 4, 4},
      {"zero attempts mean one", std::make_exception_ptr(std::runtime_error("x")), 0, 1},
      {"state error", std::make_exception_ptr(runtime::StateError("bad state")), 4, 1},
      {"argument error", std::make_exception_ptr(runtime::ArgumentError("bad arg")), 4, 1},
  };
  const testsupport::ScopedDataContext dataContext;
  zym::ZymRetryClock::install(&recordSleep, [] { return 0.5; });
  for (const Case& c : cases) {
    recordedSleeps().clear();
    int calls = 0;
    auto retried = zym::zymRetry<int>([&] { return failingOperation(&calls, c.failure); },
                                      {.maxAttempts = c.maxAttempts});
    EXPECT_ANY_THROW((void)testsupport::runTask(std::move(retried))) << c.name;
    EXPECT_EQ(calls, c.expectedCalls) << c.name;
    EXPECT_EQ(recordedSleeps().size(), static_cast<size_t>(c.expectedCalls - 1)) << c.name;
  }
}

TEST_F(ProviderTest, ASimpleRequestReadsTheResultsOfItsAnswer) {
  struct Case {
    const char* name;
    nlohmann::ordered_json answer;
    std::vector<QString> expected;
    bool logsProblem = false;
  };
  const std::vector<Case> cases = {
      {"results", {{"results", {"a", "b"}}}, {"a", "b"}},
      {"_results_ then results", {{"_results_", {"x"}}, {"results", {"y", "z"}}}, {"y", "z"}},
      {"no results", {{"count", 2}}, {}},
      {"a list", nlohmann::ordered_json::array({"a"}), {}},
      {"results no list", {{"results", "oops"}}, {}, true},
  };
  for (const Case& c : cases) {
    server.addRoute("POST", "/Api/GetNames", [answer = c.answer](const backend::ReceivedRequest&) {
      return BackendReply::json(answer);
    });
    log.clear();
    zym::ZymSimpleRequest<QString> request;
    const auto items = testsupport::runTask(request.requestItems(
        false, zym::ZymDataRequestParams({.params = nlohmann::ordered_json{{"id", 3}}}),
        "/Api/GetNames", provider));
    EXPECT_EQ(items, c.expected) << c.name;
    EXPECT_EQ(!log.isEmpty() && logMentions("results is no list"), c.logsProblem) << c.name;
  }
  const auto sent = server.requestsTo("/Api/GetNames").back();
  EXPECT_EQ(sent.header("Authorization"), "");
  EXPECT_EQ(sent.json()["Parameters"], (nlohmann::ordered_json{{"id", 3}}));
}

TEST_F(ProviderTest, ASimpleRequestBacksOffBetweenRepeatsUntilItSucceeds) {
  fixedUniform() = 0.0;  // the shortest waits: 0.75 of the doubled factor
  server.failTimes("/Api/GetRights", 3, BackendReply::error(503, "busy"));
  server.addRoute("POST", "/Api/GetRights", [](const backend::ReceivedRequest&) {
    return BackendReply::json({{"results", {1, 2}}});
  });
  zym::ZymSimpleRequest<int> request;
  const auto items = testsupport::runTask(
      request.requestItems(true, zym::ZymDataRequestParams(), "/Api/GetRights", provider));
  EXPECT_EQ(items, (std::vector<int>{1, 2}));
  EXPECT_EQ(server.requestsTo("/Api/GetRights").size(), 4u);
  EXPECT_EQ(recordedSleeps(), (std::vector<std::chrono::milliseconds>{300ms, 600ms, 1200ms}));
}

TEST_F(ProviderTest, ASimpleRequestGivesUpAfterItsAttemptsWithTheLastFailure) {
  server.failAlways("/Api/GetRights", BackendReply::conflict("locked", "busy", 2000));
  zym::ZymSimpleRequest<int> request;
  const auto failure = failureOf<ZymApiException>(request.requestItems(
      true, zym::ZymDataRequestParams(), "/Api/GetRights", provider, {.autoRepeatCount = 3}));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->error().code, 409);
  EXPECT_EQ(server.requestsTo("/Api/GetRights").size(), 3u);
  // The server's own retry time is longer than the back-off: it wins.
  EXPECT_EQ(recordedSleeps(), (std::vector<std::chrono::milliseconds>{2000ms, 2000ms}));
}

TEST_F(ProviderTest, RefusalsThatRepeatingCannotChangeAreNotRepeated) {
  const std::vector<std::pair<const char*, BackendReply>> cases = {
      {"400", BackendReply::error(400, "bad")},
      {"401", BackendReply::unauthorized()},
      {"403 refused right", BackendReply::error(403, "no right")},
      {"404", BackendReply::error(404, "no route")},
      {"409 without retry time", BackendReply::conflict("duplicate", "duplicate")},
      {"500", BackendReply::error(500, "crash")},
  };
  for (const auto& [name, reply] : cases) {
    server.clearRequestLog();
    recordedSleeps().clear();
    server.failTimes("/Api/GetRights", 1, reply);
    zym::ZymSimpleRequest<int> request;
    (void)failureOf<ZymApiException>(
        request.requestItems(true, zym::ZymDataRequestParams(), "/Api/GetRights", provider));
    EXPECT_EQ(server.requestsTo("/Api/GetRights").size(), 1u) << name;
    EXPECT_TRUE(recordedSleeps().empty()) << name;
  }
}

TEST_F(ProviderTest, AnUndecodableAnswerToASimpleRequestIsMalformedAndNotRepeated) {
  server.addRoute("POST", "/Api/GetRights", [](const backend::ReceivedRequest&) {
    BackendReply reply = BackendReply::text(R"({"results":[1,)");
    reply.contentType = "application/json";
    return reply;
  });
  zym::ZymSimpleRequest<int> request;
  const auto failure = failureOf<ZymApiException>(request.requestItems(
      true, zym::ZymDataRequestParams(), "/Api/GetRights", provider, {.autoRepeatCount = 5}));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->error().code, zym::zym_api_code::unexpectedAnswer);
  EXPECT_TRUE(failure->error().message.value_or("").startsWith(
      "Сервер вернул ответ неожиданной формы. Ответ не является JSON. Запрос: " + server.baseUrl() +
      "/Api/GetRights."))
      << failure->error().message.value_or("").toStdString();
  EXPECT_EQ(server.requestsTo("/Api/GetRights").size(), 1u);
  EXPECT_TRUE(recordedSleeps().empty());
}

[[nodiscard]] QCoro::Task<bool> refuseEverything(std::exception_ptr) { co_return false; }

TEST_F(ProviderTest, TheCallersRepeatTestDecidesLast) {
  server.failAlways("/Api/GetRights", BackendReply::error(503, "busy"));
  zym::ZymSimpleRequest<int> request;
  (void)failureOf<ZymApiException>(request.requestItems(true, zym::ZymDataRequestParams(),
                                                        "/Api/GetRights", provider,
                                                        {.retryIf = &refuseEverything}));
  EXPECT_EQ(server.requestsTo("/Api/GetRights").size(), 1u);
}

TEST_F(ProviderTest, SingleCallsRepeatWithTheirOwnBackOffAndTellTheCallerBeforeEachRepeat) {
  server.failTimes("/Api/Auth/CheckToken", 2, BackendReply::text("down", 503));
  provider->setToken(server.issueToken(false, "u@example.com"));
  EXPECT_TRUE(testsupport::runTask(
      provider->checkToken([controller = controller](std::exception_ptr failure) {
        return controller->onRetry(failure);
      })));
  EXPECT_EQ(server.requestsTo("/Api/Auth/CheckToken").size(), 3u);
  EXPECT_EQ(controller->retried.size(), 2u);
  EXPECT_EQ(recordedSleeps(), (std::vector<std::chrono::milliseconds>{400ms, 800ms}));
  EXPECT_FALSE(provider->isAnonymous());
}

TEST_F(ProviderTest, DuringConnectASilentTokenCheckGetsThreeShortAttempts) {
  zym::ZymProviderTimings timings = provider->timings();
  timings.authRequestTimeout = 30s;  // would outlast the test if it were not capped
  timings.authConnectTimeout = 60ms;
  provider->setTimings(timings);
  ASSERT_NO_THROW(testsupport::runTask(credentials->write("marnetto_SERVER_URL_main", "stored")));
  server.neverAnswer("/Api/Auth/CheckToken");

  const auto failure = failureOf<ZymApiException>(provider->connect(controller));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->error().errorType, zym::ZymHttpFailureKind::receiveTimeout);
  EXPECT_EQ(server.requestsTo("/Api/Auth/CheckToken").size(), 3u);
  EXPECT_EQ(recordedSleeps(), (std::vector<std::chrono::milliseconds>{500ms, 500ms}));
  EXPECT_EQ(controller->retried.size(), 2u);
  EXPECT_EQ(provider->activeConnects(), 0);
  EXPECT_FALSE(controller->events.contains("load"));
}

TEST_F(ProviderTest, DuringConnectARefusedTokenCheckIsNotRepeated) {
  ASSERT_NO_THROW(testsupport::runTask(credentials->write("marnetto_SERVER_URL_main", "stored")));
  server.failAlways("/Api/Auth/CheckToken", BackendReply::error(503, "maintenance"));
  const auto failure = failureOf<ZymApiException>(provider->connect(controller));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->error().code, 503);
  EXPECT_EQ(server.requestsTo("/Api/Auth/CheckToken").size(), 1u);
}

}  // namespace
}  // namespace providertest
