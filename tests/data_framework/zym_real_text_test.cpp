#include "data_framework/records/zym_real_text.h"

#include "data_framework/query/zym_comparison_operator.h"
#include "data_framework/query/zym_data_compare.h"
#include "data_framework/records/zym_value.h"
#include "tests/data_framework/filters_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using filters_fixture::FiltersTest;
using Op = zym::ZymComparisonOperator;

struct RealCase {
  double value;
  const char* text;
};

TEST(ZymRealText, ShortestTextThatReadsBackToTheSameNumber) {
  const RealCase cases[] = {
      {0.3, "0.3"},
      {1.1, "1.1"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.3333333333333333"},
      {-2.5, "-2.5"},
      {5.0, "5.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1e15, "1000000000000000.0"},
      {123456789012345680000.0, "123456789012345680000.0"},
      {1e21, "1e+21"},
      {-1.5e300, "-1.5e+300"},
      {1e-6, "0.000001"},
      {1.5e-7, "1.5e-7"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const RealCase& c : cases) {
    const QString text = zym::zymRealText(c.value);
    EXPECT_EQ(text.toStdString(), c.text);
    if (std::isfinite(c.value)) {
      bool ok = false;
      EXPECT_EQ(text.toDouble(&ok), c.value) << c.text;
      EXPECT_TRUE(ok) << c.text;
    }
  }
  EXPECT_EQ(zym::ZymValue(0.3).toText(), "0.3");
}

class RealTextInFiltersAndFields : public FiltersTest {};

TEST_F(RealTextInFiltersAndFields, FormattedValuesTextOperatorsAndFilterTextUseTheShortForm) {
  auto team = FiltersTest::team("t1");
  team->setFieldValue("rating", 1.1);
  EXPECT_EQ(team->getField("rating").formattedValue(*team, "en"), "1.1");
  team->setFieldValue("rating", 5);
  EXPECT_EQ(team->getField("rating").formattedValue(*team, "en"), "5.0");

  team->setFieldValue("rating", 1.1);
  struct TextCase {
    Op op;
    zym::ZymCompareValue value;
    bool passes;
  };
  const TextCase cases[] = {
      {Op::EndWith, "1.1", true},     {Op::BeginWith, "1.1", true},    {Op::Contain, 1.1, true},
      {Op::NotEndWith, "1.1", false}, {Op::ContainWords, "1.1", true}, {Op::EndWith, "01", false},
  };
  for (const TextCase& c : cases) {
    const zym::ZymCompareParam param("rating", c.value, c.op);
    EXPECT_EQ(param.isValid(*team), c.passes) << param.toString().toStdString();
  }

  zym::ZymCompare filter;
  filter.add("rating", 0.1, Op::Greater);
  EXPECT_EQ(filter.toString(), "rating > 0.1");
  filter.add("rank", 2.0, Op::Less);
  EXPECT_EQ(filter.toString(), "(\n  rating > 0.1\nAND rank < 2.0\n)");
}

}  // namespace
