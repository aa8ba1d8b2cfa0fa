// Cancel tokens, their scope over a flow, and cancellation of calls in flight.
#include <QTimer>

#include "data_framework/provider/zym_simple_request.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "platform/http/http_cancel_handle.h"
#include "tests/data_framework/provider/provider_fixture.h"
#include "tests/support/held_waits.h"

namespace providertest {
namespace {

using backend::BackendReply;
using zym::ZymCancelToken;
using zym::ZymOperationCancelled;

TEST(ZymCancelTokenTest, CancellingTheTokenCancelsItsHandleForGood) {
  const auto token = ZymCancelToken::create();
  EXPECT_FALSE(token->isCancelled());
  EXPECT_NO_THROW(token->throwIfCancelled());
  token->cancel();
  EXPECT_TRUE(token->isCancelled());
  EXPECT_TRUE(token->handle()->isCancelled());
  EXPECT_THROW(token->throwIfCancelled(), ZymOperationCancelled);
  EXPECT_STREQ(ZymOperationCancelled::instance().what(), "Operation cancelled");

  const auto other = ZymCancelToken::create();
  other->handle()->cancel();  // by other means
  EXPECT_TRUE(other->isCancelled());
}

[[nodiscard]] QCoro::Task<std::shared_ptr<ZymCancelToken>> tokenAfterCall(ProviderTest* test) {
  auto call = test->listCall("/Api/TestTeam");
  (void)co_await std::move(call);
  co_return ZymCancelToken::current();
}

[[nodiscard]] QCoro::Task<std::pair<bool, bool>> nestedScopes(
    ProviderTest* test, std::shared_ptr<ZymCancelToken> inner) {
  auto scoped = ZymCancelToken::runScoped<std::shared_ptr<ZymCancelToken>>(
      inner, [test] { return tokenAfterCall(test); });
  const auto seenInside = co_await std::move(scoped);
  // The inner scope has ended: this continuation of its flow sees no token, not the outer.
  co_return std::make_pair(seenInside == inner, ZymCancelToken::current() == nullptr);
}

TEST_F(ProviderTest, TheScopeTokenIsCurrentAcrossAwaitsAndForNoOtherFlow) {
  const auto token = ZymCancelToken::create();
  std::shared_ptr<ZymCancelToken> seenByOtherFlow = token;
  QTimer::singleShot(0, [&] { seenByOtherFlow = ZymCancelToken::current(); });
  auto scoped = ZymCancelToken::runScoped<std::shared_ptr<ZymCancelToken>>(
      token, [this] { return tokenAfterCall(this); });
  EXPECT_EQ(ZymCancelToken::current(), nullptr);
  EXPECT_EQ(testsupport::runTask(std::move(scoped)), token);
  EXPECT_EQ(seenByOtherFlow, nullptr);
  EXPECT_EQ(ZymCancelToken::current(), nullptr);
}

TEST_F(ProviderTest, AfterAnInnerScopeEndsItsFlowSeesNoToken) {
  const auto outer = ZymCancelToken::create();
  const auto inner = ZymCancelToken::create();
  const auto seen = testsupport::runTask(ZymCancelToken::runScoped<std::pair<bool, bool>>(
      outer, [&] { return nestedScopes(this, inner); }));
  EXPECT_TRUE(seen.first);
  EXPECT_TRUE(seen.second);
}

TEST_F(ProviderTest, ACallInsideACancelledScopeFailsBeforeReachingTheServer) {
  const auto token = ZymCancelToken::create();
  token->cancel();
  zym::ZymSimpleRequest<int> request;
  EXPECT_TRUE(
      failureOf<ZymOperationCancelled>(ZymCancelToken::runScoped<std::vector<int>>(token, [&] {
        return request.requestItems(true, zym::ZymDataRequestParams(), "/Api/GetRights", provider);
      })).has_value());
  EXPECT_TRUE(
      failureOf<ZymOperationCancelled>(ZymCancelToken::runScoped<nlohmann::ordered_json>(
                                           token, [&] { return listCall("/Api/TestTeam"); }))
          .has_value());
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(ProviderTest, CancellingWhileTheServerIsSilentEndsTheCallAsCancelled) {
  const auto token = ZymCancelToken::create();
  server.neverAnswer("/Api/Thing", 1);
  std::vector<zym::ZymRequestOutcome> outcomes;
  zym::ZymRequestOutcome::observer() = [&](const zym::ZymRequestOutcome& o) {
    outcomes.push_back(o);
  };
  auto call = listCall("/Api/Thing", {.cancelToken = token});
  ASSERT_TRUE(testsupport::waitUntil([&] { return server.heldCount() == 1; }));
  token->cancel();
  EXPECT_TRUE(failureOf<ZymOperationCancelled>(std::move(call)));
  EXPECT_TRUE(outcomes.empty());
}

TEST_F(ProviderTest, ACancelledSimpleRequestIsNeverRepeated) {
  server.neverAnswer("/Api/GetRights", 1);
  const auto token = ZymCancelToken::create();
  zym::ZymSimpleRequest<int> request;
  auto call = ZymCancelToken::runScoped<std::vector<int>>(token, [&] {
    return request.requestItems(true, zym::ZymDataRequestParams(), "/Api/GetRights", provider);
  });
  ASSERT_TRUE(testsupport::waitUntil([&] { return server.heldCount() == 1; }));
  token->cancel();
  EXPECT_TRUE(failureOf<ZymOperationCancelled>(std::move(call)));
  testsupport::spinFor(20ms);
  EXPECT_EQ(server.requestsTo("/Api/GetRights").size(), 1u);
  EXPECT_TRUE(recordedSleeps().empty());
}

TEST_F(ProviderTest, ASecondCallOfASimpleRequestAbandonsTheFirst) {
  server.neverAnswer("/Api/GetRights", 1);
  server.addRoute("POST", "/Api/GetRights", [](const backend::ReceivedRequest&) {
    return BackendReply::json({{"results", {7}}});
  });
  zym::ZymSimpleRequest<int> request;
  auto first = request.requestItems(false, zym::ZymDataRequestParams(), "/Api/GetRights", provider);
  ASSERT_TRUE(testsupport::waitUntil([&] { return server.heldCount() == 1; }));
  const auto firstToken = request.token();
  EXPECT_TRUE(request.ownToken());
  auto second =
      request.requestItems(false, zym::ZymDataRequestParams(), "/Api/GetRights", provider);

  EXPECT_TRUE(firstToken->isCancelled());
  EXPECT_TRUE(failureOf<ZymOperationCancelled>(std::move(first)).has_value());
  EXPECT_EQ(testsupport::runTask(std::move(second)), (std::vector<int>{7}));
}

zym::ZymDataRequestParams askingFor(const char* which) {
  return zym::ZymDataRequestParams({.params = nlohmann::ordered_json{{"which", which}}});
}

TEST_F(ProviderTest, ARepeatOfAnOlderCallNeverAbandonsTheNewerOne) {
  testsupport::HeldWaits waits;
  zym::ZymRetryClock::install(
      [&waits](std::chrono::milliseconds delay) { return waits.wait(delay); }, [] { return 0.5; });
  server.failTimes("/Api/GetRights", 1, BackendReply::error(503, "busy"));  // older, 1st attempt
  server.neverAnswer("/Api/GetRights", 1);                                  // newer, held
  server.addRoute("POST", "/Api/GetRights", [](const backend::ReceivedRequest& received) {
    return BackendReply::json({{"results", {received.json()["Parameters"]["which"]}}});
  });
  zym::ZymSimpleRequest<QString> request;
  auto older = request.requestItems(true, askingFor("older"), "/Api/GetRights", provider);
  ASSERT_TRUE(testsupport::waitUntil([&] { return waits.asked().size() == 1; }));
  auto newer = request.requestItems(true, askingFor("newer"), "/Api/GetRights", provider);
  ASSERT_TRUE(testsupport::waitUntil([&] { return server.heldCount() == 1; }));

  waits.openAll();  // the older call's back-off is over
  EXPECT_TRUE(failureOf<ZymOperationCancelled>(std::move(older)).has_value());
  server.releaseHeld();
  EXPECT_EQ(testsupport::runTask(std::move(newer)), std::vector<QString>{"newer"});
  EXPECT_EQ(request.items(), std::vector<nlohmann::ordered_json>{"newer"});
  EXPECT_EQ(server.requestsTo("/Api/GetRights").size(), 2u);
}

}  // namespace
}  // namespace providertest
