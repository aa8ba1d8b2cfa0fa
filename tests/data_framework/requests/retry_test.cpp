#include "data_framework/provider/zym_simple_request.h"
#include "data_framework/requests/zym_data_request.h"
#include "tests/data_framework/requests/request_fixture.h"
#include "tests/support/held_waits.h"

#include <gtest/gtest.h>

#include <string>

namespace requesttest {
namespace {

using std::chrono::milliseconds;
using zym::ZymDataRequest;
using zym::ZymDataRequestParams;
using zym::ZymRecordList;

constexpr auto kTeams = "/Api/RqTeam";

// A failure that may pass by itself: the server is briefly unavailable.
backend::BackendReply unavailable() { return backend::BackendReply::error(503, "busy"); }

class RetryTest : public RequestTest {
 protected:
  [[nodiscard]] QCoro::Task<ZymRecordList> read(ZymDataRequest& request,
                                                zym::ZymRequestItemsOptions options) {
    options.loadReference = QStringList{};
    return request.requestItems(ZymDataRequestParams(), std::move(options));
  }
};

TEST_F(RetryTest, PassingFailuresAreRepeatedAfterGrowingWaitsUntilTheServerAnswers) {
  server_.putRecord("RqTeam", {{"id", "t1"}});
  server_.failTimes(kTeams, 2, unavailable());
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();

  const ZymRecordList items = testsupport::runTask(read(request, {.autoRepeatCount = 3}));

  EXPECT_EQ(items.size(), 1u);
  EXPECT_EQ(server_.requestsTo(kTeams).size(), 3u);
  EXPECT_EQ(recordedWaits(), (std::vector<milliseconds>{milliseconds(400), milliseconds(800)}));
}

TEST_F(RetryTest, TheLastFailureEndsTheRequestWhenTheAttemptsAreUsedUp) {
  server_.failAlways(kTeams, unavailable());
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  const zym::ZymApiError error = apiFailure(read(request, {.autoRepeatCount = 3}));
  EXPECT_EQ(error.code, 503);
  EXPECT_EQ(server_.requestsTo(kTeams).size(), 3u);
  EXPECT_EQ(recordedWaits().size(), 2u);
}

TEST_F(RetryTest, WaitsDoubleUpToFifteenSeconds) {
  server_.failAlways(kTeams, unavailable());
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  (void)apiFailure(read(request, {.autoRepeatCount = 10}));
  EXPECT_EQ(recordedWaits(), (std::vector<milliseconds>{
                                 milliseconds(400), milliseconds(800), milliseconds(1600),
                                 milliseconds(3200), milliseconds(6400), milliseconds(12800),
                                 milliseconds(15000), milliseconds(15000), milliseconds(15000)}));
}

struct FinalCase {
  const char* name;
  int status;
};

class FinalRefusalCases : public RetryTest, public ::testing::WithParamInterface<FinalCase> {};

TEST_P(FinalRefusalCases, AreNeverRepeated) {
  const int status = GetParam().status;
  server_.failAlways(kTeams, status == 401   ? backend::BackendReply::unauthorized()
                             : status == 409 ? backend::BackendReply::conflict("taken")
                                             : backend::BackendReply::error(status, "no"));
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  const zym::ZymApiError error = apiFailure(read(request, {}));
  EXPECT_EQ(error.code, status);
  EXPECT_EQ(server_.requestsTo(kTeams).size(), 1u);
  EXPECT_TRUE(recordedWaits().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, FinalRefusalCases,
    ::testing::Values(FinalCase{"BadRequest", 400}, FinalCase{"Unauthorized", 401},
                      FinalCase{"RefusedRight", 403}, FinalCase{"NotFound", 404},
                      FinalCase{"ConflictWithoutRetryTime", 409}, FinalCase{"ServerError", 500}),
    [](const ::testing::TestParamInfo<FinalCase>& info) { return std::string(info.param.name); });

TEST_F(RetryTest, AConflictWithARetryTimeIsRepeatedNoSoonerThanTheServerAsks) {
  server_.putRecord("RqTeam", {{"id", "t1"}});
  server_.failTimes(kTeams, 1, backend::BackendReply::conflict("locked", {}, 5000));
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  (void)testsupport::runTask(read(request, {}));
  EXPECT_EQ(server_.requestsTo(kTeams).size(), 2u);
  EXPECT_EQ(recordedWaits(), (std::vector<milliseconds>{milliseconds(5000)}));
}

constexpr auto kRights = "/Api/GetRights";

[[nodiscard]] QCoro::Task<> readTeams(std::shared_ptr<zym::ZymCancelToken> token) {
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  auto reading = request.requestItems(
      ZymDataRequestParams(), {.cancelToken = std::move(token), .loadReference = QStringList{}});
  co_await std::move(reading);
}

[[nodiscard]] QCoro::Task<std::vector<int>> askRights(
    zym::ZymSimpleRequest<int>* request, std::shared_ptr<zym::ZymDataProvider> provider) {
  auto asking = request->requestItems(true, ZymDataRequestParams(), kRights, std::move(provider));
  std::vector<int> rights = co_await std::move(asking);
  co_return rights;
}

[[nodiscard]] QCoro::Task<> askRightsInScope(std::shared_ptr<zym::ZymCancelToken> token,
                                             std::shared_ptr<zym::ZymDataProvider> provider) {
  zym::ZymSimpleRequest<int> request;
  auto scoped = zym::ZymCancelToken::runScoped<std::vector<int>>(
      std::move(token), [&request, provider] { return askRights(&request, provider); });
  co_await std::move(scoped);
}

[[nodiscard]] QCoro::Task<json> callRights(std::shared_ptr<zym::ZymDataProvider> provider) {
  auto calling = provider->baseRequest("GetRights", "POST", provider->serverUri() + kRights,
                                       {.autoRepeat = true});
  json answer = co_await std::move(calling);
  co_return answer;
}

[[nodiscard]] QCoro::Task<> callRightsInScope(std::shared_ptr<zym::ZymCancelToken> token,
                                              std::shared_ptr<zym::ZymDataProvider> provider) {
  auto scoped = zym::ZymCancelToken::runScoped<json>(std::move(token),
                                                     [provider] { return callRights(provider); });
  co_await std::move(scoped);
}

TEST_F(RetryTest, AServersRetryTimeIsWaitedOnlyUpToTheCapOfTheRequest) {
  struct Case {
    const char* name;
    bool itemRequest;
    double retryAfterMs;
    milliseconds expected;
  };
  const std::vector<Case> cases = {
      {"item request, within the cap", true, 9000, milliseconds(9000)},
      {"item request, a day", true, 86'400'000, milliseconds(15000)},
      {"simple request, within the cap", false, 20000, milliseconds(20000)},
      {"simple request, a day", false, 86'400'000, milliseconds(30000)},
  };
  server_.putRecord("RqTeam", {{"id", "t1"}});
  server_.addRoute("POST", kRights, [](const backend::ReceivedRequest&) {
    return backend::BackendReply::json({{"results", {1}}});
  });
  for (const Case& c : cases) {
    recordedWaits().clear();
    const QString path = c.itemRequest ? kTeams : kRights;
    server_.failTimes(path, 1, backend::BackendReply::conflict("locked", "LOCKED", c.retryAfterMs));
    if (c.itemRequest) {
      testsupport::runTask(readTeams(nullptr));
    } else {
      zym::ZymSimpleRequest<int> request;
      (void)testsupport::runTask(askRights(&request, provider_));
    }
    EXPECT_EQ(recordedWaits(), std::vector<milliseconds>{c.expected}) << c.name;
  }
}

TEST_F(RetryTest, ACancelDuringALongWaitBetweenAttemptsEndsTheCallAtOnce) {
  struct Case {
    const char* name;
    QString path;
    QCoro::Task<> (*start)(std::shared_ptr<zym::ZymCancelToken>,
                           std::shared_ptr<zym::ZymDataProvider>);
  };
  const std::vector<Case> cases = {
      {"item request", kTeams,
       [](std::shared_ptr<zym::ZymCancelToken> token, std::shared_ptr<zym::ZymDataProvider>) {
         return readTeams(std::move(token));
       }},
      {"simple request", kRights, &askRightsInScope},
      {"single call", kRights, &callRightsInScope},
  };
  testsupport::HeldWaits waits;  // every wait would last until the test ends
  zym::ZymRetryClock::install([&waits](milliseconds delay) { return waits.wait(delay); },
                              [] { return 0.5; });
  for (const Case& c : cases) {
    server_.clearRequestLog();
    server_.failTimes(c.path, 1, unavailable());
    const std::size_t waitsBefore = waits.asked().size();
    const auto token = zym::ZymCancelToken::create();
    auto running = c.start(token, provider_);
    ASSERT_TRUE(testsupport::waitUntil([&] { return waits.asked().size() > waitsBefore; }))
        << c.name;
    token->cancel();
    EXPECT_THROW(testsupport::runTask(std::move(running)), zym::ZymOperationCancelled) << c.name;
    EXPECT_EQ(server_.requestsTo(c.path).size(), 1u) << c.name;
  }
  waits.openAll();  // the abandoned sleeps end too, so nothing stays suspended
}

[[nodiscard]] QCoro::Task<bool> neverRepeat(std::exception_ptr) { co_return false; }

TEST_F(RetryTest, TheCallersTestAndTheSwitchOffEndRepeats) {
  server_.failAlways(kTeams, unavailable());
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  (void)apiFailure(read(request, {.userRetryIf = &neverRepeat}));
  EXPECT_EQ(server_.requestsTo(kTeams).size(), 1u);

  (void)apiFailure(read(request, {.autoRepeat = false}));
  EXPECT_EQ(server_.requestsTo(kTeams).size(), 2u);
  EXPECT_TRUE(recordedWaits().empty());
}

TEST_F(RetryTest, ACancelledTokenEndsTheRequestBeforeAnyCall) {
  auto token = zym::ZymCancelToken::create();
  token->cancel();
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  EXPECT_THROW(testsupport::runTask(read(request, {.cancelToken = token})),
               zym::ZymOperationCancelled);
  EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(RetryTest, CancellingWhileTheServerHoldsTheAnswerEndsWithoutRepeat) {
  server_.neverAnswer(kTeams);
  auto token = zym::ZymCancelToken::create();
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  auto running = read(request, {.cancelToken = token});
  ASSERT_TRUE(testsupport::waitUntil([&] { return server_.heldCount() == 1; }));
  token->cancel();
  EXPECT_THROW(testsupport::runTask(std::move(running)), zym::ZymOperationCancelled);
  EXPECT_EQ(server_.requestsTo(kTeams).size(), 1u);
  EXPECT_TRUE(recordedWaits().empty());
}

TEST_F(RetryTest, AnUnregisteredTypeFailsAtOnce) {
  class Unregistered final : public Declared<Unregistered> {};
  ZymDataRequest request = ZymDataRequest::of<Unregistered>();
  EXPECT_THROW(testsupport::runTask(read(request, {})), std::invalid_argument);
  EXPECT_EQ(server_.requestCount(), 0);
}

}  // namespace
}  // namespace requesttest
