#include "data_framework/query/zym_sorting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zym::ZymSorting;
using zym::ZymSortingDirection;
using zym::ZymSortingParam;

constexpr auto asc = ZymSortingDirection::ascending;
constexpr auto desc = ZymSortingDirection::descending;

TEST(ZymSortingTest, TextIsParsedIntoKeysAndPrintedBackWithSigns) {
  struct Case {
    const char* text;
    std::vector<ZymSortingParam> keys;
    const char* printed;
  };
  const std::vector<Case> cases{
      {"", {}, ""},
      {"lastName,firstName", {{"lastName", asc}, {"firstName", asc}}, "lastName+,firstName+"},
      {"date-,id+", {{"date", desc}, {"id", asc}}, "date-,id+"},
      {"tournamentGroupId.name+", {{"tournamentGroupId.name", asc}}, "tournamentGroupId.name+"},
      {",a-,,b,", {{"a", desc}, {"b", asc}}, "a-,b+"},
      // Pieces are taken literally: spaces stay part of the name.
      {" name -", {{" name ", desc}}, " name -"},
  };
  for (const Case& row : cases) {
    ZymSorting sorting;
    sorting.addStringParams(QString::fromUtf8(row.text));
    EXPECT_EQ(sorting.params(), row.keys) << row.text;
    EXPECT_EQ(sorting.toString().toStdString(), row.printed) << row.text;
    EXPECT_EQ(sorting.length(), static_cast<int>(row.keys.size()));
    EXPECT_EQ(sorting.isEmpty(), row.keys.empty());
  }
}

TEST(ZymSortingTest, KeysAppendInOrderAndClearEmpties) {
  ZymSorting sorting;
  sorting.add("orderNumber");
  sorting.addStringParams("name-");
  sorting.add("id", desc);
  EXPECT_EQ(sorting.toString(), "orderNumber+,name-,id-");
  EXPECT_TRUE(sorting.isNotEmpty());
  sorting.clear();
  EXPECT_TRUE(sorting.isEmpty());
  EXPECT_EQ(sorting.toString(), "");
  EXPECT_EQ(zym::toString(desc), "ZymSortingDirection.descending");
}

}  // namespace
