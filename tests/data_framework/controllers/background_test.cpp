#include "controller_fixture.h"

namespace controllertest {
namespace {

// Records the refreshes the filter asks for instead of making them.
class RecordingTeams final : public TeamsController {
 public:
  using TeamsController::TeamsController;

  [[nodiscard]] QCoro::Task<> refreshData(std::optional<zym::ZymDataRequestParams> filter,
                                          QList<zym::ZymUpdateKey>) override {
    sortings.append(filter ? filter->sorting().value_or(QString()) : QStringLiteral("none"));
    co_return;
  }

  QStringList sortings;
};

zym::ZymDataRequestParams sortedBy(const char* sorting) {
  return zym::ZymDataRequestParams({.sorting = QString::fromLatin1(sorting)});
}

TEST_F(ControllerTest, ABurstOfFilterChangesRefreshesOnceWithTheLastFilter) {
  auto teams = make<RecordingTeams>(zym::ZymDataControllerOptions{.requestOnInit = false});
  auto& filter = teams->controllerFilter();
  filter.refreshControllerWithDelay(sortedBy("a"));
  filter.refreshControllerWithDelay(sortedBy("b"));
  filter.refreshControllerWithDelay(sortedBy("c"));
  ASSERT_EQ(scheduled_.size(), 3u);
  for (const auto& wait : scheduled_) EXPECT_EQ(wait.delay, std::chrono::seconds(1));
  EXPECT_TRUE(filter.hasPendingRefresh());

  runScheduled();
  EXPECT_EQ(teams->sortings, QStringList{"c"});
  EXPECT_FALSE(filter.hasPendingRefresh());

  filter.refreshControllerWithDelay();
  teams->close();  // a refresh still waiting when the controller closes never runs
  runScheduled();
  EXPECT_EQ(teams->sortings, QStringList{"c"});
}

TEST_F(ControllerTest, AQueuedPostIsRetriedEverySecondAndMergedWhenItGoesThrough) {
  auto teams = loadedTeams();
  auto fresh = std::make_shared<CtTeam>();
  fresh->newRecord();
  fresh->setName(QStringLiteral("Whites"));
  int failures = 0;
  QStringList succeeded;
  server_.failTimes("/Api/CtTeam/Post", 1, backend::BackendReply::error(500, "Boom"));

  teams->postItemQueue(
      fresh, [&failures](const zym::ZymRecordList&) { ++failures; },
      [&succeeded](const zym::ZymRecordList& batch) { succeeded = idsOf(batch); });
  ASSERT_TRUE(testsupport::waitUntil([&] { return failures == 1 && !teams->isPosting(); }));
  ASSERT_EQ(scheduled_.size(), 1u);
  EXPECT_EQ(scheduled_[0].delay, std::chrono::seconds(1));

  runScheduled();
  ASSERT_TRUE(testsupport::waitUntil([&] { return !succeeded.isEmpty(); }));
  EXPECT_EQ(succeeded, QStringList{fresh->id()});
  EXPECT_EQ(teams->items().back(), fresh);
  EXPECT_EQ(fresh->state(), zym::ZymDataItemState::fill);
  EXPECT_EQ(storedTeam(fresh->id())["name"], "Whites");
  EXPECT_TRUE(scheduled_.empty());
}

TEST_F(ControllerTest, AQueuedPostThatKeepsFailingIsDroppedAfterItsAttempts) {
  auto teams = loadedTeams();
  teams->setAutoRepeateCount(3);
  server_.failAlways("/Api/CtTeam/Post", backend::BackendReply::error(500, "Boom"));
  int failures = 0;
  teams->postItemQueue(teams->items()[0], [&failures](const zym::ZymRecordList&) { ++failures; });

  for (int round = 1; round <= 5; ++round) {
    ASSERT_TRUE(testsupport::waitUntil([&] { return !teams->isPosting(); }));
    if (runScheduled() == 0) break;
  }
  ASSERT_TRUE(testsupport::waitUntil([&] { return !teams->isPosting(); }));
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(server_.requestsTo("/Api/CtTeam/Post").size(), 3u);
  EXPECT_TRUE(teams->postQueue().empty());
  EXPECT_TRUE(scheduled_.empty());
}

}  // namespace
}  // namespace controllertest
