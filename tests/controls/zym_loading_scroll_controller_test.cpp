#include "controls/zym_loading_scroll_controller.h"

#include "platform/reactive/completer.h"
#include "tests/support/event_loop.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QListWidget>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace zym {
namespace {

using Status = ZymLoadingScrollStatus;

// Enough turns of the event loop for a restore (it waits two) to have run.
void letLayoutsRun() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
  }
}

// Loads that end when the test says so, well or with a failure.
class LoadProbe final {
 public:
  [[nodiscard]] QCoro::Task<> load() {
    const reactive::Completer<bool> gate;
    gates_.push_back(gate);
    const bool ok = co_await gate;
    if (!ok) {
      throw std::runtime_error("page failed");
    }
  }

  void finish(bool ok) { gates_.at(finished_++).complete(ok); }
  [[nodiscard]] int started() const { return static_cast<int>(gates_.size()); }

 private:
  std::vector<reactive::Completer<bool>> gates_;
  std::size_t finished_ = 0;
};

class ZymLoadingScrollControllerTest : public ::testing::Test {
 protected:
  explicit ZymLoadingScrollControllerTest(int maxLoadsPerExtent = 1)
      : controller_([this] { return probe_.load(); }, nullptr,
                    ZymLoadingScrollController::kDefaultTriggerDistance, maxLoadsPerExtent) {
    bar()->setRange(0, 2000);
    controller_.attach(&area_);
    QObject::connect(&controller_, &ZymLoadingScrollController::statusChanged,
                     [this](Status status) { statuses_.push_back(status); });
  }

  [[nodiscard]] QScrollBar* bar() { return area_.verticalScrollBar(); }

  // Moves the view and lets a scheduled load begin.
  void scrollTo(int offset) {
    bar()->setValue(offset);
    QCoreApplication::processEvents();
  }

  void finishLoad(bool ok) {
    const int before = static_cast<int>(statuses_.size());
    probe_.finish(ok);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return static_cast<int>(statuses_.size()) > before; }));
  }

  LoadProbe probe_;
  QAbstractScrollArea area_;
  ZymLoadingScrollController controller_;
  std::vector<Status> statuses_;
};

TEST_F(ZymLoadingScrollControllerTest, NearTheEndOneLoadStartsOutsideTheNotification) {
  scrollTo(1000);
  EXPECT_EQ(probe_.started(), 0);

  bar()->setValue(1850);
  EXPECT_EQ(controller_.status(), Status::loading);
  EXPECT_EQ(probe_.started(), 0);  // runs in a later turn, not inside the scroll
  QCoreApplication::processEvents();
  EXPECT_EQ(probe_.started(), 1);

  scrollTo(1950);
  scrollTo(2000);
  EXPECT_EQ(probe_.started(), 1);
  EXPECT_EQ(controller_.savedOffset(), 2000.0);

  finishLoad(true);
  EXPECT_EQ(statuses_, (std::vector<Status>{Status::loading, Status::success}));
}

TEST_F(ZymLoadingScrollControllerTest, TheNextLoadWaitsForTheContentToGrow) {
  scrollTo(1900);
  finishLoad(true);
  scrollTo(1950);  // the new rows are not laid out yet: same extent
  EXPECT_EQ(probe_.started(), 1);

  bar()->setRange(0, 4000);
  scrollTo(2100);  // grown, but far from the new end
  EXPECT_EQ(probe_.started(), 1);
  EXPECT_EQ(controller_.lastMaxScrollExtent(), 4000.0);
  scrollTo(3850);
  EXPECT_EQ(probe_.started(), 2);
}

TEST_F(ZymLoadingScrollControllerTest, LeavingTheEndAndComingBackStartsOneMoreLoad) {
  scrollTo(1900);
  finishLoad(true);
  scrollTo(1000);
  EXPECT_EQ(controller_.loadsInExtent(), 0);
  scrollTo(1900);
  scrollTo(2000);
  EXPECT_EQ(probe_.started(), 2);
}

TEST_F(ZymLoadingScrollControllerTest, AFailedLoadReturnsToSuccessAndWaitsForTheUserToComeBack) {
  scrollTo(1900);
  finishLoad(false);
  EXPECT_EQ(controller_.status(), Status::success);
  EXPECT_EQ(controller_.failedAttempts(), 1);
  scrollTo(2000);
  EXPECT_EQ(probe_.started(), 1);

  scrollTo(0);
  scrollTo(2000);
  EXPECT_EQ(probe_.started(), 2);
}

TEST_F(ZymLoadingScrollControllerTest, PausedScrollingLoadsNothingUntilStartUpdate) {
  controller_.stopUpdate();
  scrollTo(2000);
  EXPECT_EQ(probe_.started(), 0);
  EXPECT_EQ(controller_.status(), Status::pause);
  EXPECT_TRUE(statuses_.empty());  // neither stop nor start notifies

  controller_.startUpdate();
  EXPECT_EQ(controller_.status(), Status::init);
  scrollTo(1990);
  EXPECT_EQ(probe_.started(), 1);
}

TEST_F(ZymLoadingScrollControllerTest, TwoAttachedViewsNeverLoadSaveOrRestore) {
  QAbstractScrollArea second;
  controller_.attach(&second);
  scrollTo(2000);
  EXPECT_EQ(probe_.started(), 0);
  EXPECT_EQ(controller_.savedOffset(), 0.0);
  controller_.setSavedOffset(500);
  controller_.scheduleRestoreScrollOffsetAfterRebuild();
  letLayoutsRun();
  EXPECT_EQ(bar()->value(), 2000);

  controller_.detach(&second);
  scrollTo(1990);
  EXPECT_EQ(probe_.started(), 1);
}

TEST_F(ZymLoadingScrollControllerTest, RestoreJumpsToTheSavedOffsetWithinTheNewExtent) {
  struct Case {
    int maximum;
    double saved;
    int expected;
  };
  const Case cases[] = {
      {1200, 3000, 1200},  // clamped to the shorter list
      {1200, 800, 800},
      {1200, 0, 100},  // cleared by a refresh: no jump
      {0, 500, 0},     // nothing to scroll yet
  };
  controller_.stopUpdate();  // keep loads out of the way
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    bar()->setRange(0, c.maximum);
    bar()->setValue(std::min(100, c.maximum));
    controller_.setSavedOffset(c.saved);
    controller_.scheduleRestoreScrollOffsetAfterRebuild();
    EXPECT_EQ(bar()->value(), std::min(100, c.maximum));  // not before the layout ran
    letLayoutsRun();
    EXPECT_EQ(bar()->value(), c.expected);
  }
}

TEST(ZymLoadingScrollStatusTest, TextFormNamesTheValue) {
  const std::pair<Status, const char*> cases[] = {
      {Status::init, "ZymLoadingScrollStatus.init"},
      {Status::loading, "ZymLoadingScrollStatus.loading"},
      {Status::success, "ZymLoadingScrollStatus.success"},
      {Status::error, "ZymLoadingScrollStatus.error"},
      {Status::pause, "ZymLoadingScrollStatus.pause"},
  };
  for (const auto& [status, text] : cases) {
    EXPECT_EQ(toString(status), QString::fromLatin1(text));
  }
}

// Allowed several loads per extent, a list that keeps failing turns to error after the
// fourth failure in a row.
class ZymLoadingScrollControllerRetryTest : public ZymLoadingScrollControllerTest {
 protected:
  ZymLoadingScrollControllerRetryTest() : ZymLoadingScrollControllerTest(5) {}
};

TEST_F(ZymLoadingScrollControllerRetryTest, RepeatedFailuresEndInError) {
  scrollTo(2000);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(testsupport::waitUntil([&] { return probe_.started() == i + 1; }));
    finishLoad(false);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(probe_.started(), 5);  // the extent's allowance is used up
  EXPECT_EQ(statuses_,
            (std::vector<Status>{Status::loading, Status::success, Status::loading, Status::success,
                                 Status::loading, Status::success, Status::loading, Status::error,
                                 Status::loading, Status::error}));

  bar()->setRange(0, 3000);  // a new page arrived after all: counters start again
  scrollTo(2990);
  EXPECT_EQ(controller_.failedAttempts(), 0);
  EXPECT_EQ(probe_.started(), 6);
}

// A real list: each load appends a page; scrolling to the end asks for the next one.
class PagedList final {
 public:
  [[nodiscard]] QCoro::Task<> loadNext() {
    ++loads;
    addPage();
    co_return;
  }

  void addPage() {
    const int first = list.count();
    for (int i = 0; i < 25; ++i) {
      auto* row = new QListWidgetItem(QStringLiteral("row %1").arg(first + i), &list);
      row->setSizeHint(QSize(100, 40));
    }
  }

  QListWidget list;
  int loads = 0;
};

TEST(ZymLoadingScrollControllerWidgetTest, ScrollingToTheEndOfAListAsksForTheNextPage) {
  PagedList paged;
  paged.addPage();
  ZymLoadingScrollController controller([&paged] { return paged.loadNext(); });
  controller.attach(&paged.list);
  paged.list.resize(200, 150);
  paged.list.show();
  QScrollBar* bar = paged.list.verticalScrollBar();
  ASSERT_TRUE(testsupport::waitUntil([&] { return bar->maximum() > 600; }));
  EXPECT_EQ(paged.list.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);

  bar->setValue(bar->maximum() / 4);
  QCoreApplication::processEvents();
  EXPECT_EQ(paged.loads, 0);

  for (int page = 1; page <= 2; ++page) {
    const int extent = bar->maximum();
    bar->setValue(extent);
    ASSERT_TRUE(testsupport::waitUntil([&] { return paged.loads == page; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar->maximum() > extent; }));
    EXPECT_EQ(paged.list.count(), 25 * (page + 1));
    EXPECT_EQ(controller.status(), Status::success);
  }
}

}  // namespace
}  // namespace zym
