#include "data_framework/requests/zym_data_request.h"
#include "tests/data_framework/requests/request_fixture.h"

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
  QCoro::Task<ZymRecordList> read(ZymDataRequest& request, zym::ZymRequestItemsOptions options) {
    options.loadReference = QStringList{};
    return request.requestItems(ZymDataRequestParams(), std::move(options));
  }
};

TEST_F(RetryTest, PassingFailuresAreRepeatedAfterGrowingWaitsUntilTheServerAnswers) {
  server_.putRecord("RqTeam", {{"id", "t1"}});
  server_.failTimes(kTeams, 2, unavailable());
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();

  const ZymRecordList items = testsupport::runTask(read(request, {.autoRepeateCount = 3}));

  EXPECT_EQ(items.size(), 1u);
  EXPECT_EQ(server_.requestsTo(kTeams).size(), 3u);
  EXPECT_EQ(recordedWaits(), (std::vector<milliseconds>{milliseconds(400), milliseconds(800)}));
}

TEST_F(RetryTest, TheLastFailureEndsTheRequestWhenTheAttemptsAreUsedUp) {
  server_.failAlways(kTeams, unavailable());
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  const zym::ZymApiError error = apiFailure(read(request, {.autoRepeateCount = 3}));
  EXPECT_EQ(error.code, 503);
  EXPECT_EQ(server_.requestsTo(kTeams).size(), 3u);
  EXPECT_EQ(recordedWaits().size(), 2u);
}

TEST_F(RetryTest, WaitsDoubleUpToFifteenSeconds) {
  server_.failAlways(kTeams, unavailable());
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  (void)apiFailure(read(request, {.autoRepeateCount = 10}));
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

INSTANTIATE_TEST_SUITE_P(Statuses, FinalRefusalCases,
                         ::testing::Values(FinalCase{"BadRequest", 400},
                                           FinalCase{"Unauthorized", 401},
                                           FinalCase{"RefusedRight", 403},
                                           FinalCase{"NotFound", 404},
                                           FinalCase{"ConflictWithoutRetryTime", 409},
                                           FinalCase{"ServerError", 500}),
                         [](const ::testing::TestParamInfo<FinalCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(RetryTest, AConflictWithARetryTimeIsRepeatedNoSoonerThanTheServerAsks) {
  server_.putRecord("RqTeam", {{"id", "t1"}});
  server_.failTimes(kTeams, 1, backend::BackendReply::conflict("locked", {}, 5000));
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  (void)testsupport::runTask(read(request, {}));
  EXPECT_EQ(server_.requestsTo(kTeams).size(), 2u);
  EXPECT_EQ(recordedWaits(), (std::vector<milliseconds>{milliseconds(5000)}));
}

QCoro::Task<bool> neverRepeat(std::exception_ptr) { co_return false; }

TEST_F(RetryTest, TheCallersTestAndTheSwitchOffEndRepeats) {
  server_.failAlways(kTeams, unavailable());
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  (void)apiFailure(read(request, {.userRetryIf = &neverRepeat}));
  EXPECT_EQ(server_.requestsTo(kTeams).size(), 1u);

  (void)apiFailure(read(request, {.autoRepeate = false}));
  EXPECT_EQ(server_.requestsTo(kTeams).size(), 2u);
  EXPECT_TRUE(recordedWaits().empty());
}

TEST_F(RetryTest, ACancelledTokenEndsTheRequestBeforeAnyCall) {
  auto token = zym::ZymCancelToken::create();
  token->calcel();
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
  token->calcel();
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
