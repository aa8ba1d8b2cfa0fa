#include "data_framework/query/zym_data_request_params.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "data_framework/query/zym_sorting.h"

namespace {

using zym::ZymCompare;
using zym::ZymDataRequestParams;
using Op = zym::ZymComparisonOperator;

ZymCompare nameStartsWithRed() {
  ZymCompare filter;
  filter.add("name", "Red", Op::BeginWith);
  return filter;
}

ZymCompare onlyEmptyGroups() {
  ZymCompare inner;
  inner.add("cmp", ZymCompare());
  ZymCompare filter(zym::ZymLogicalOperator::Or);
  filter.add("cmp", inner);
  return filter;
}

TEST(ZymDataRequestParamsTest, JsonCarriesEachKeyOnlyWhenItSaysSomething) {
  struct Case {
    const char* label;
    std::function<ZymDataRequestParams()> make;
    const char* json;
  };
  const std::vector<Case> cases{
      {"defaults", [] { return ZymDataRequestParams(); }, R"({"ShowDeletedObjects":"false"})"},
      {"count only", [] { return ZymDataRequestParams({.count = 25}); },
       R"({"Count":"25","ShowDeletedObjects":"false"})"},
      {"negative count and top", [] { return ZymDataRequestParams({.top = -1, .count = -5}); },
       R"({"Top":"-1","Count":"-5","ShowDeletedObjects":"false"})"},
      {"empty reference list asks for none",
       [] { return ZymDataRequestParams({.referenceList = QStringList{}}); },
       R"({"ReadReferences":[],"ShowDeletedObjects":"false"})"},
      {"filter of empty groups is left out",
       [] { return ZymDataRequestParams({.compare = onlyEmptyGroups()}); },
       R"({"ShowDeletedObjects":"false"})"},
      {"sorting travels as an encoded JSON text",
       [] { return ZymDataRequestParams({.sorting = "name"}); },
       R"({"Sorting":"\"name\"","ShowDeletedObjects":"false"})"},
      {"everything, in the fixed key order",
       [] {
         ZymDataRequestParams params(
             {.top = 50,
              .count = 25,
              .skipTotalCount = true,
              .params = nlohmann::ordered_json{{"tournamentId", "t1"}, {"limit", 3}},
              .sorting = "date-,name+",
              .referenceList = QStringList{"cityId"},
              .showDeletedObjects = true,
              .readDetached = true,
              .compare = nameStartsWithRed()});
         params.setNeededFields(QStringList{"id", "cityId.name"});
         params.setGroupBy(QStringList{"status"});
         return params;
       },
       R"({"Top":"50","Count":"25","SkipTotalCount":true,"Sorting":"\"date-,name+\"",)"
       R"("ReadReferences":["cityId"],"NeededFields":["id","cityId.name"],"GroupBy":["status"],)"
       R"("Compare":{"LogicalOperator":1,"ParamList":[{"Name":"name","ComparisonOperator":8,)"
       R"("Value":"Red"}]},"ShowDeletedObjects":"true",)"
       R"("Parameters":{"tournamentId":"t1","limit":3}})"},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(row.make().toJson().dump(), row.json) << row.label;
  }
}

TEST(ZymDataRequestParamsTest, SortingTextOfAControllerGoesIntoTheParameters) {
  zym::ZymSorting sorting;
  sorting.addStringParams("orderNumber,name-");
  ZymDataRequestParams params;
  params.setSorting(sorting.toString());
  EXPECT_EQ(params.toJson()["Sorting"], "\"orderNumber+,name-\"");
}

TEST(ZymDataRequestParamsTest, CloneIsIndependentOfTheOriginal) {
  ZymDataRequestParams original({.count = 10,
                                 .params = nlohmann::ordered_json{{"a", 1}},
                                 .referenceList = QStringList{"cityId"},
                                 .readDetached = true,
                                 .compare = nameStartsWithRed()});
  original.setNeededFields(QStringList{"id"});
  const std::string before = original.toJson().dump();

  ZymDataRequestParams copy = original.clone();
  EXPECT_EQ(copy.toJson().dump(), before);
  EXPECT_TRUE(copy.readDetached());
  copy.compare().add("rank", 5);
  copy.compare().paramList()[0].value() = "Blue";
  copy.setCount(20);
  copy.setParams(nlohmann::ordered_json{{"b", 2}});
  copy.setReferenceList(QStringList{});
  copy.setNeededFields(std::nullopt);

  EXPECT_EQ(original.toJson().dump(), before);
  EXPECT_NE(copy.toJson().dump(), before);
}

TEST(ZymDataRequestParamsTest, ReplaceComparePutsTheNewFilterInPlace) {
  ZymDataRequestParams params({.compare = nameStartsWithRed()});
  ZymCompare byId;
  byId.add("id", QStringList{"t1", "t2"}, Op::In);
  params.replaceCompare(byId);
  EXPECT_EQ(
      params.toJson()["Compare"].dump(),
      R"({"LogicalOperator":1,"ParamList":[{"Name":"id","ComparisonOperator":7,"Value":["t1","t2"]}]})");
  params.replaceCompare(ZymCompare());
  EXPECT_FALSE(params.toJson().contains("Compare"));
}

}  // namespace
