#include "platform/runtime/zym_duration_counter.h"

#include "platform/runtime/debug_print.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zym {
namespace {

const QString kYellow = QStringLiteral("\x1b[33m");
const QString kRed = QStringLiteral("\x1b[31m");
const QString kReset = QStringLiteral("\x1b[0m");

class ZymDurationCounterTest : public ::testing::Test {
 protected:
  ZymDurationCounterTest()
      : previous_(runtime::setPrintSink([this](const QString& line) { lines_.append(line); })) {}
  ~ZymDurationCounterTest() override { runtime::setPrintSink(previous_); }

  [[nodiscard]] ZymDurationCounter counterAt(std::int64_t startUs) {
    nowUs_ = startUs;
    return ZymDurationCounter(
        [this] { return datetime::DateTime::fromMicrosecondsSinceEpoch(nowUs_); });
  }

  std::int64_t nowUs_ = 0;
  QStringList lines_;
  runtime::PrintSink previous_;
};

TEST_F(ZymDurationCounterTest, ReportsWholeMillisecondsAndWarnsOnlyAboveALimitAboveZero) {
  struct Case {
    std::int64_t elapsedUs;
    std::int64_t criticalMs;
    std::int64_t reportedMs;
    bool warned;
  };
  const Case cases[] = {
      {1'999, 0, 1, false},       {5'000'000, 0, 5'000, false},  // no limit: never coloured
      {100'000, 100, 100, false},  // exactly at the limit is not too long
      {100'400, 100, 100, true},   // judged on the full duration
      {250'000, 100, 250, true},  {50'000, 100, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsedUs);
    lines_.clear();
    const ZymDurationCounter counter = counterAt(1'700'000'000'000'000);
    nowUs_ += c.elapsedUs;
    EXPECT_EQ(counter.difStart("load", c.criticalMs), c.reportedMs);
    const QString plain = QStringLiteral("load = %1 ms").arg(c.reportedMs);
    EXPECT_EQ(lines_, QStringList{c.warned ? kYellow + plain + kReset : plain});
  }
}

TEST_F(ZymDurationCounterTest, CountsFromItsOwnStartEachTimeItIsAsked) {
  const ZymDurationCounter counter = counterAt(0);
  nowUs_ = 3'000;
  EXPECT_EQ(counter.difStart("a"), 3);
  nowUs_ = 10'000;
  EXPECT_EQ(counter.difStart("b"), 10);
}

TEST_F(ZymDurationCounterTest, WarningsAreYellowAndErrorsRed) {
  runtime::printWarning("slow");
  runtime::printError("broken");
  EXPECT_EQ(lines_, (QStringList{kYellow + "slow" + kReset, kRed + "broken" + kReset}));
}

}  // namespace
}  // namespace zym
