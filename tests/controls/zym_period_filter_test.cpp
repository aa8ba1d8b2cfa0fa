#include "controls/periods/zym_period_filter.h"
#include "controls/periods/zym_time_picker.h"

#include "backend/local_backend.h"
#include "controls/zym_pop_up.h"
#include "data_framework/controllers/zym_controller_filter.h"
#include "data_framework/controllers/zym_data_controller.h"
#include "data_framework/transport/zym_retry.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"
#include "tests/support/test_records.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using datetime::DateTime;
using zym::ZymPeriod;
using zym::ZymPeriodFilterContent;
using zym::ZymPeriodType;

DateTime at(int y, int m, int d, int h = 0, int mi = 0) { return DateTime::local(y, m, d, h, mi); }
DateTime last(int y, int m, int d) { return DateTime::local(y, m, d, 23, 59, 59, 999999); }

std::shared_ptr<ZymPeriod> period(const DateTime& begin, const DateTime& end) {
  auto p = std::make_shared<ZymPeriod>();
  p->beginDate = begin;
  p->endDate = end;
  return p;
}

// The editor inside a pop-up, as list screens place it; `committed` receives onSelect.
struct Editor {
  explicit Editor(std::shared_ptr<ZymPeriod> target, bool timeEnabled = false)
      : target(std::move(target)) {
    content = new ZymPeriodFilterContent({.timeEnabled = timeEnabled,
                                          .onSelect = [this](const ZymPeriod& p) { selected = p; },
                                          .period = this->target});
    zym::ZymPopUpOptions options;
    options.contentTop = content;
    options.onConfirm = [this] { confirmed = true; };
    popUp = std::make_unique<zym::ZymPopUp>(options);
  }
  std::shared_ptr<ZymPeriod> target;
  ZymPeriodFilterContent* content = nullptr;
  std::unique_ptr<zym::ZymPopUp> popUp;
  std::optional<ZymPeriod> selected;
  bool confirmed = false;
};

TEST(ZymPeriodFilterContentTest, OpensOnTheDetectedKind) {
  const auto today = DateTime::now();
  const struct {
    const char* name;
    std::shared_ptr<ZymPeriod> target;
    ZymPeriodType expected;
  } cases[] = {
      {"month", period(at(2024, 3, 1), last(2024, 3, 31)), ZymPeriodType::month},
      {"midnight end",
       period(ZymPeriod::beginOfDay(today), ZymPeriod::beginOfDay(today).addDays(1)),
       ZymPeriodType::period},
      {"whole days", period(at(2024, 3, 1), last(2024, 3, 15)), ZymPeriodType::periodWidthTime},
  };
  for (const auto& c : cases) {
    Editor editor(c.target);
    EXPECT_EQ(editor.content->type(), c.expected) << c.name;
  }
}

TEST(ZymPeriodFilterContentTest, StepsKindsAndDimmedDates) {
  Editor editor(period(at(2024, 5, 10), last(2024, 5, 20)));
  editor.content->chooseType(ZymPeriodType::week);
  EXPECT_EQ(editor.content->draft().beginDate, at(2024, 5, 5));
  editor.content->plus();
  EXPECT_EQ(editor.content->draft().beginDate, at(2024, 5, 12));
  EXPECT_EQ(editor.content->draft().endDate, last(2024, 5, 18));

  editor.content->chooseType(ZymPeriodType::year);
  editor.content->pickBeginDate(at(2023, 8, 5));
  EXPECT_EQ(editor.content->draft().beginDate, at(2023, 1, 1));
  EXPECT_EQ(editor.content->draft().endDate, last(2023, 12, 31));

  editor.content->chooseType(ZymPeriodType::period);
  editor.content->plus();
  EXPECT_EQ(editor.content->draft().beginDate, at(2023, 1, 2));
  EXPECT_EQ(editor.content->draft().endDate, last(2024, 1, 1));
}

TEST(ZymPeriodFilterContentTest, EndBeforeBeginSwaps) {
  Editor editor(period(at(2024, 5, 10), last(2024, 5, 20)));
  editor.content->chooseType(ZymPeriodType::day);
  editor.content->pickEndDate(at(2024, 5, 2));
  // The day kind then snaps around the new begin.
  EXPECT_EQ(editor.content->draft().beginDate, at(2024, 5, 2));
  Editor range(period(at(2024, 5, 10), last(2024, 5, 20)));
  range.content->chooseType(ZymPeriodType::month);
  range.content->pickEndDate(at(2024, 4, 2));
  EXPECT_EQ(range.content->draft().beginDate, at(2024, 4, 1));
}

TEST(ZymPeriodFilterContentTest, PickedRangeWithTimesConfirms) {
  const struct {
    DateTime first;
    DateTime lastDay;
    DateTime begin;
    DateTime end;
  } cases[] = {
      {at(2024, 5, 1), at(2024, 5, 3), at(2024, 5, 1, 22), at(2024, 5, 3, 6)},
      {at(2024, 5, 1), at(2024, 5, 1), at(2024, 5, 1, 22), at(2024, 5, 2, 6)},
  };
  for (const auto& c : cases) {
    Editor editor(period(at(2024, 5, 1), at(2024, 5, 2)), true);
    editor.content->setBeginTime(at(1970, 1, 1, 22));
    editor.content->setEndTime(at(1970, 1, 1, 6));
    editor.content->applyPickedRange(zym::ZymDateTimePeriod(c.first, c.lastDay));
    EXPECT_TRUE(editor.confirmed);
    EXPECT_EQ(editor.target->beginDate, c.begin);
    EXPECT_EQ(editor.target->endDate, c.end);
    EXPECT_EQ(editor.target->type, ZymPeriodType::periodWidthTime);
    ASSERT_TRUE(editor.selected);
    EXPECT_EQ(editor.selected->endDate, c.end);
  }
}

TEST(ZymPeriodFilterContentTest, EditedTimeIsKeptOnConfirm) {
  Editor editor(period(at(2024, 5, 1, 10), at(2024, 5, 3, 18)), true);
  ASSERT_EQ(editor.content->type(), ZymPeriodType::periodWidthTime);
  editor.content->endTimeField()->setText(QStringLiteral("2030"));
  emit editor.content->endTimeField()->textEdited(QStringLiteral("2030"));
  editor.content->endTimeField()->commitInline();
  ASSERT_TRUE(zym::ZymPopUp::confirmOf(editor.content));
  EXPECT_EQ(editor.target->beginDate, at(2024, 5, 1, 10));
  EXPECT_EQ(editor.target->endDate, at(2024, 5, 3, 20, 30));
}

TEST(ZymPeriodFilterContentTest, CancelledEditLeavesTargetAlone) {
  auto target = period(at(2024, 3, 1), last(2024, 3, 31));
  {
    Editor editor(target);
    editor.content->plus();
    EXPECT_EQ(editor.content->draft().beginDate, at(2024, 4, 1));
  }
  EXPECT_EQ(target->beginDate, at(2024, 3, 1));
}

}  // namespace

namespace {

class ZymPeriodFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zym::ZymRetryClock::install(&testsupport::noWait, [] { return 0.5; });
    ASSERT_TRUE(server_.start());
    provider_ = testsupport::providerFor(server_);
    testsupport::registerTypes<testrecords::City>(provider_, server_);
  }
  void TearDown() override { server_.stop(); }

  testsupport::ScopedDataContext dataContext_;
  backend::LocalBackend server_;
  std::shared_ptr<zym::ZymDataProvider> provider_;
};

TEST_F(ZymPeriodFilterTest, ConfirmedMonthReachesTheFilterAndRefreshes) {
  zym::ZymDataController<testrecords::City> controller({.requestOnInit = false});
  const auto filterPeriod = controller.controllerFilter().period();
  filterPeriod->beginDate = at(2024, 3, 1);
  filterPeriod->endDate = last(2024, 3, 31);
  zym::ZymPeriodFilter button(&controller, QStringLiteral("Period Filter"), {});
  // The display copy is of type week: a dd.MM.yy range whatever the kind.
  EXPECT_EQ(button.valueText(), QStringLiteral("01.03.24 - 31.03.24"));

  zym::ZymPopUp* popUp = button.buildPopUp();
  auto* content = popUp->findChild<ZymPeriodFilterContent*>();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->type(), ZymPeriodType::month);
  content->plus();
  const auto before = server_.requestsTo("/Api/City").size();
  ASSERT_TRUE(zym::ZymPopUp::confirmOf(content));
  EXPECT_EQ(filterPeriod->beginDate, at(2024, 4, 1));
  EXPECT_EQ(filterPeriod->endDate, last(2024, 4, 30));
  EXPECT_EQ(filterPeriod->type, ZymPeriodType::month);
  EXPECT_FALSE(controller.controllerFilter().periodTimeEnabled());
  EXPECT_TRUE(button.valueText().contains(QStringLiteral("2024")));
  EXPECT_FALSE(button.valueText().contains(QStringLiteral("01.04.24")));
  (void)testsupport::waitUntil([&] { return server_.requestsTo("/Api/City").size() > before; });
  EXPECT_GT(server_.requestsTo("/Api/City").size(), before);
}

}  // namespace
