#include "data_framework/query/zym_data_compare.h"

#include <gtest/gtest.h>

#include <vector>

#include "data_framework/query/zym_comparison_operator.h"
#include "platform/datetime/date_time.h"
#include "tests/data_framework/filters_fixture.h"

namespace {

using filters_fixture::FilterCity;
using filters_fixture::FilterStatus;
using filters_fixture::FiltersTest;
using filters_fixture::FilterTeam;
using zym::ZymCompare;
using zym::ZymCompareValue;
using zym::ZymLogicalOperator;
using Op = zym::ZymComparisonOperator;
using List = ZymCompareValue::List;
using datetime::DateTime;

struct EvalCase {
  int line;
  QString field;
  Op op;
  ZymCompareValue value;
  bool expected;
};

class ZymDataCompareTest : public FiltersTest {
 protected:
  void SetUp() override {
    FiltersTest::SetUp();
    moscow_ = city("c1", "Moscow");
    kazan_ = city("c2", "Kazan");
    record_ = team("t1");
    record_->setFieldValue("note", QString());
    record_->setFieldValue("comment", nullptr);  // a String field written with nothing
    record_->setFieldValue("rating", 4.5);
    record_->setFieldValue("active", true);
    record_->setFieldValue("founded", founded_);
    record_->setFieldValue("cityId", moscow_);
    record_->setFieldValue("status", FilterStatus::active());
    record_->setFieldValue("ownerId", kazan_);  // "c2.TestCity"
  }

  void expectCases(const std::vector<EvalCase>& cases) const {
    for (const EvalCase& row : cases) {
      SCOPED_TRACE(testing::Message() << "case at line " << row.line);
      zym::ZymCompareParam param(row.field, row.value, row.op);
      EXPECT_EQ(param.isValid(*record_), row.expected) << param.toString().toStdString();
    }
  }

  const DateTime founded_ = DateTime::utc(2024, 3, 7, 10, 0);
  std::shared_ptr<FilterCity> moscow_;
  std::shared_ptr<FilterCity> kazan_;
  std::shared_ptr<FilterTeam> record_;
};

TEST_F(ZymDataCompareTest, EqualityOperatorsCompareTheStoredValueWithTheServerFormOfTheValue) {
  expectCases({
      {__LINE__, "name", Op::Equal, "Red Lions", true},
      {__LINE__, "name", Op::Equal, "red lions", false},
      {__LINE__, "rank", Op::Equal, 5, true},
      {__LINE__, "rank", Op::Equal, 5.0, true},
      {__LINE__, "rank", Op::Equal, "5", false},
      {__LINE__, "rating", Op::Equal, 4.5, true},
      {__LINE__, "active", Op::Equal, true, true},
      {__LINE__, "active", Op::Equal, false, false},
      // The stored date is local; the same instant in UTC is equal.
      {__LINE__, "founded", Op::Equal, founded_, true},
      {__LINE__, "founded", Op::Equal, founded_.addSeconds(1), false},
      {__LINE__, "cityId", Op::Equal, moscow_, true},
      {__LINE__, "cityId", Op::Equal, "c1", true},
      {__LINE__, "cityId", Op::Equal, kazan_, false},
      {__LINE__, "status", Op::Equal, FilterStatus::active(), true},
      {__LINE__, "status", Op::Equal, 1, true},
      {__LINE__, "status", Op::Equal, FilterStatus::archived(), false},
      {__LINE__, "ownerId", Op::Equal, "c2.TestCity", true},
      {__LINE__, "name", Op::NotEqual, "Blue", true},
      {__LINE__, "rank", Op::NotEqual, 5, false},
      {__LINE__, "status", Op::NotEqual, FilterStatus::archived(), true},
      {__LINE__, "name", Op::EqualOrEmpty, "Red Lions", true},
      {__LINE__, "name", Op::EqualOrEmpty, "Blue", false},
      {__LINE__, "note", Op::EqualOrEmpty, "Blue", true},
      {__LINE__, "note", Op::NotEqualOrEmpty, "Blue", false},
      {__LINE__, "name", Op::NotEqualOrEmpty, "Blue", true},
      {__LINE__, "name", Op::NotEqualOrEmpty, "Red Lions", false},
  });
}

TEST_F(ZymDataCompareTest, OrderingOperatorsCompareNumbersDatesAndTexts) {
  expectCases({
      {__LINE__, "rank", Op::Greater, 4, true},
      {__LINE__, "rank", Op::Greater, 5, false},
      {__LINE__, "rating", Op::Greater, 4, true},
      {__LINE__, "rank", Op::GreaterOrEqual, 5, true},
      {__LINE__, "rank", Op::GreaterOrEqual, 5.5, false},
      {__LINE__, "rank", Op::Less, 6, true},
      {__LINE__, "rank", Op::Less, 5, false},
      {__LINE__, "rating", Op::LessOrEqual, 4.5, true},
      {__LINE__, "rating", Op::LessOrEqual, 4.4, false},
      {__LINE__, "founded", Op::Greater, founded_.addDays(-1), true},
      {__LINE__, "founded", Op::GreaterOrEqual, founded_, true},
      {__LINE__, "founded", Op::Less, founded_.addSeconds(1), true},
      {__LINE__, "founded", Op::LessOrEqual, founded_.addSeconds(-1), false},
      {__LINE__, "name", Op::Greater, "Red", true},
      {__LINE__, "name", Op::Less, "Rex", true},
      {__LINE__, "status", Op::Less, FilterStatus::archived(), true},
      {__LINE__, "active", Op::Greater, false, true},
  });
}

TEST_F(ZymDataCompareTest, ListOperatorsTestMembershipOfRecordsEnumsAndPlainValues) {
  const List ranks{1, 5};
  const List otherRanks{1, 2};
  const List cities{kazan_, moscow_};
  const List otherCities{kazan_};
  expectCases({
      {__LINE__, "rank", Op::In, ranks, true},
      {__LINE__, "rank", Op::In, otherRanks, false},
      {__LINE__, "rank", Op::In, List{}, false},
      {__LINE__, "id", Op::In, QStringList{"t0", "t1"}, true},
      {__LINE__, "cityId", Op::In, cities, true},
      {__LINE__, "cityId", Op::In, otherCities, false},
      {__LINE__, "status", Op::In, List{FilterStatus::none(), FilterStatus::active()}, true},
      {__LINE__, "rank", Op::InGroup, ranks, true},
      {__LINE__, "rank", Op::GroupsFrom, otherRanks, false},
      {__LINE__, "rank", Op::NotIn, otherRanks, true},
      {__LINE__, "rank", Op::NotIn, List{}, true},
      {__LINE__, "id", Op::NotIn, QStringList{"t1"}, false},
      {__LINE__, "id", Op::NotIn, QStringList{"t2"}, true},
      {__LINE__, "cityId", Op::NotIn, cities, false},
      {__LINE__, "cityId", Op::NotIn, otherCities, true},
      {__LINE__, "rank", Op::NotInGroup, ranks, false},
      {__LINE__, "rank", Op::NotGroupsFrom, otherRanks, true},
  });
}

TEST_F(ZymDataCompareTest, TextOperatorsIgnoreCaseAndSplitWordsAtSingleSpaces) {
  expectCases({
      {__LINE__, "name", Op::BeginWith, "red", true},
      {__LINE__, "name", Op::BeginWith, "lions", false},
      {__LINE__, "name", Op::EndWith, "LIONS", true},
      {__LINE__, "name", Op::Contain, "d li", true},
      {__LINE__, "name", Op::Contain, "tigers", false},
      {__LINE__, "name", Op::ContainWords, "lions red", true},
      {__LINE__, "name", Op::ContainWords, "lions  red", true},
      {__LINE__, "name", Op::ContainWords, "lions blue", false},
      {__LINE__, "name", Op::NotContainWords, "lions blue", true},
      {__LINE__, "name", Op::NotContainWords, "lions red", false},
      {__LINE__, "name", Op::NotBeginWith, "lions", true},
      {__LINE__, "name", Op::NotEndWith, "lions", false},
      {__LINE__, "name", Op::NotContain, "tigers", true},
      {__LINE__, "rank", Op::Contain, 5, true},
      {__LINE__, "rating", Op::BeginWith, "4.5", true},
  });
}

TEST_F(ZymDataCompareTest, TypeOperatorsReadTheTypeOfTheReferencedRecord) {
  const auto cityPrototype = std::make_shared<FilterCity>();
  expectCases({
      {__LINE__, "ownerId", Op::TypeIn, List{cityPrototype}, true},
      {__LINE__, "ownerId", Op::TypeIn, QStringList{"TestTeam"}, false},
      {__LINE__, "cityId", Op::TypeIn, QStringList{"TestCity"}, true},
      {__LINE__, "ownerId", Op::TypeEqual, kazan_, true},
      {__LINE__, "ownerId", Op::TypeEqual, "TestTeam", false},
      {__LINE__, "ownerId", Op::TypeNotEqual, "TestTeam", true},
      {__LINE__, "ownerId", Op::TypeNotEqual, cityPrototype, false},
      {__LINE__, "name", Op::TypeEqual, "TestCity", false},
  });
}

TEST_F(ZymDataCompareTest, ConditionOnNothingFailsForEveryOperator) {
  std::vector<EvalCase> cases;
  for (const Op op : zym::kAllComparisonOperators) {
    // Not a list even for the list operators: the missing value decides first.
    cases.push_back({__LINE__, "comment", op, "x", false});
    cases.push_back({__LINE__, "noSuchField", op, "x", false});
  }
  expectCases(cases);
  // A plain value under the group operator is no group: it fails as well.
  expectCases({{__LINE__, "name", Op::Compare, "Red Lions", false}});
}

TEST_F(ZymDataCompareTest, DottedPathsReadThroughReferentsInTheCache) {
  expectCases({
      {__LINE__, "cityId.name", Op::Equal, "Moscow", true},
      {__LINE__, "cityId.name", Op::BeginWith, "mos", true},
      {__LINE__, "cityId.name", Op::Equal, "Kazan", false},
  });
  // A referent that is not cached reads as a new empty record: its name is empty text.
  record_->setFieldValue("cityId", "c9");
  expectCases({{__LINE__, "cityId.name", Op::EqualOrEmpty, "Moscow", true}});
}

TEST_F(ZymDataCompareTest, ValuesWithoutACommonOrderOrAListAreTypeErrors) {
  const std::vector<zym::ZymCompareParam> faulty{
      {"rank", 5, Op::In},
      {"rank", "5", Op::NotIn},
      {"ownerId", "TestCity", Op::TypeIn},
      {"founded", "2024-03-07", Op::Greater},
      {"name", 5, Op::Less},
  };
  for (const auto& param : faulty) {
    EXPECT_THROW((void)param.isValid(*record_), zym::ZymFilterTypeError)
        << param.toString().toStdString();
  }
  // Every condition is evaluated: a failing first condition does not hide a faulty one.
  ZymCompare filter;
  filter.add("rank", 999);
  filter.add("rank", 5, Op::In);
  EXPECT_THROW((void)filter.isValid(*record_), zym::ZymFilterTypeError);
}

TEST_F(ZymDataCompareTest, AndOrNestingOnPrimaryKeyAndOtherFields) {
  const std::vector<std::shared_ptr<FilterTeam>> teams{
      team("t1", "Red Lions", 5), team("t2", "Blue Sharks", 1), team("t3", "Red Bulls", 9),
      team("t4", "Green Owls", 7)};

  ZymCompare keysAndRank;
  keysAndRank.add("id", QStringList{"t1", "t2"}, Op::In);
  keysAndRank.add("rank", 3, Op::Greater);
  ZymCompare third;
  third.add("id", "t3");
  ZymCompare eitherGroup(ZymLogicalOperator::Or);
  eitherGroup.add("cmp", keysAndRank);
  eitherGroup.add("cmp", third, Op::NotEqual);  // a group ignores its operator

  ZymCompare notFirstOrBlue(ZymLogicalOperator::Or);
  notFirstOrBlue.add("id", QStringList{"t1", "t2"}, Op::NotIn);
  notFirstOrBlue.add("name", "blue", Op::BeginWith);

  ZymCompare notInBoth;
  notInBoth.add("id", List{"t1", "t4"}, Op::NotIn);
  notInBoth.add("rank", List{1}, Op::NotIn);

  ZymCompare redNotThird;
  ZymCompare red(ZymLogicalOperator::Or);
  red.add("name", "red", Op::BeginWith);
  red.add("rank", 7);
  redNotThird.add("SearchStringComparison", red);
  redNotThird.add("id", "t3", Op::NotEqual);

  ZymCompare withEmptyGroup;
  withEmptyGroup.add("cmp", ZymCompare());
  withEmptyGroup.add("rank", 5, Op::GreaterOrEqual);

  struct Case {
    const char* label;
    const ZymCompare& filter;
    std::vector<bool> expected;  // t1..t4
  };
  const ZymCompare none;
  const std::vector<Case> cases{
      {"empty filter", none, {true, true, true, true}},
      {"or of and-group and key group", eitherGroup, {true, false, true, false}},
      {"NotIn on key or other field", notFirstOrBlue, {false, true, true, true}},
      {"NotIn on key and on rank", notInBoth, {false, false, true, false}},
      {"or group and key NotEqual", redNotThird, {true, false, false, true}},
      {"empty group passes under and", withEmptyGroup, {true, false, true, true}},
  };
  for (const Case& row : cases) {
    for (std::size_t i = 0; i < teams.size(); ++i) {
      EXPECT_EQ(row.filter.isValid(*teams[i]), row.expected[i])
          << row.label << " on " << teams[i]->id().toStdString();
    }
  }
}

TEST_F(ZymDataCompareTest, PrimaryKeyCandidatesBoundEveryRecordTheFilterAccepts) {
  struct Case {
    const char* label;
    ZymCompare filter;
    std::optional<QStringList> expected;
  };
  auto make = [](ZymLogicalOperator op, std::vector<zym::ZymCompareParam> params) {
    ZymCompare filter(op);
    for (auto& param : params) filter.add(param.name(), param.value(), param.comparisonOperator());
    return filter;
  };
  using zym::ZymCompareParam;
  const auto And = ZymLogicalOperator::And;
  const auto Or = ZymLogicalOperator::Or;
  const ZymCompare keyOneOrTwo =
      make(Or, {ZymCompareParam("id", "t1"), ZymCompareParam("id", "t2")});
  const std::vector<Case> cases{
      {"no condition", ZymCompare(), std::nullopt},
      {"equal", make(And, {{"id", "t1"}}), QStringList{"t1"}},
      {"in with other field", make(And, {{"id", QStringList{"t1", "t2"}, Op::In}, {"rank", 5}}),
       QStringList{"t1", "t2"}},
      {"two lists intersect",
       make(And,
            {{"id", QStringList{"t1", "t2"}, Op::In}, {"id", QStringList{"t2", "t3"}, Op::In}}),
       QStringList{"t2"}},
      {"record values", make(And, {{"id", List{team("t4")}, Op::In}}), QStringList{"t4"}},
      {"or of keys unites", make(Or, {{"id", "t1"}, {"id", QStringList{"t2", "t1"}, Op::In}}),
       QStringList{"t1", "t2"}},
      {"or with other field", make(Or, {{"id", "t1"}, {"rank", 5}}), std::nullopt},
      {"NotIn", make(And, {{"id", QStringList{"t1"}, Op::NotIn}}), std::nullopt},
      {"NotEqual", make(And, {{"id", "t1", Op::NotEqual}}), std::nullopt},
      {"nested or group", make(And, {{"cmp", keyOneOrTwo}, {"rank", 1, Op::Greater}}),
       QStringList{"t1", "t2"}},
      {"or with an empty group", make(Or, {{"id", "t1"}, {"cmp", ZymCompare()}}), std::nullopt},
  };

  const std::vector<std::shared_ptr<FilterTeam>> teams{team("t1", "a", 5), team("t2", "b", 1),
                                                       team("t3", "c", 5), team("t4", "d", 9)};
  for (const Case& row : cases) {
    const auto candidates = row.filter.primaryKeyCandidates("id");
    EXPECT_EQ(candidates, row.expected) << row.label;
    if (!candidates) continue;
    for (const auto& record : teams) {
      if (row.filter.isValid(*record)) {
        EXPECT_TRUE(candidates->contains(record->id()))
            << row.label << " drops " << record->id().toStdString();
      }
    }
  }
}

TEST_F(ZymDataCompareTest, EmptinessLooksThroughNestedGroups) {
  ZymCompare filter;
  EXPECT_TRUE(filter.isEmpty());
  ZymCompare inner;
  inner.add("cmp", ZymCompare());
  filter.add("cmp", inner);
  EXPECT_TRUE(filter.isEmpty());
  EXPECT_EQ(filter.toString(), "()");
  filter.add("name", "x");
  EXPECT_TRUE(filter.isNotEmpty());

  ZymCompare deep;
  ZymCompare withCondition;
  withCondition.add("name", "x");
  deep.add("cmp", withCondition);
  EXPECT_FALSE(deep.isEmpty());
}

TEST_F(ZymDataCompareTest, JsonFormEncodesEveryValueKindAsTheServerReadsIt) {
  ZymCompare nested(ZymLogicalOperator::Or);
  nested.add("name", "Red", Op::BeginWith);
  nested.add("rank", 2.5, Op::Less);

  ZymCompare filter;
  filter.add("founded", DateTime::utc(2024, 3, 7, 10, 15, 30, 123000), Op::Greater);
  filter.add("founded",
             DateTime::fromMicrosecondsSinceEpoch(
                 DateTime::utc(2024, 3, 7, 10, 15, 30, 123456).microsecondsSinceEpoch(), false));
  filter.add("founded", DateTime::utc(1700, 5, 5));
  filter.add("status", FilterStatus::archived());
  filter.add("cityId", moscow_);
  filter.add("ownerId", kazan_, Op::TypeEqual);
  filter.add("status", List{FilterStatus::none(), FilterStatus::active()}, Op::In);
  filter.add("cityId", List{moscow_, kazan_}, Op::NotIn);
  filter.add("id", List{}, Op::In);
  filter.add("rank", List{1, 2}, Op::In);
  filter.add("cmp", nested);
  filter.add("active", true);
  filter.add("comment", nullptr);

  const char* expected =
      R"({"LogicalOperator":1,"ParamList":[)"
      R"({"Name":"founded","ComparisonOperator":3,"Value":"2024-03-07T10:15:30.123Z"},)"
      R"({"Name":"founded","ComparisonOperator":1,"Value":"2024-03-07T10:15:30.123456Z"},)"
      R"({"Name":"founded","ComparisonOperator":1,"Value":"1754-01-01T00:00:00.000Z"},)"
      R"({"Name":"status","ComparisonOperator":1,"Value":2},)"
      R"({"Name":"cityId","ComparisonOperator":1,"Value":"c1"},)"
      R"({"Name":"ownerId","ComparisonOperator":24,"Value":"TestCity"},)"
      R"({"Name":"status","ComparisonOperator":7,"Value":[0,1]},)"
      R"({"Name":"cityId","ComparisonOperator":17,"Value":["c1","c2"]},)"
      R"({"Name":"id","ComparisonOperator":7,"Value":[]},)"
      R"({"Name":"rank","ComparisonOperator":7,"Value":[1,2]},)"
      R"({"Name":"cmp","ComparisonOperator":1,"Value":{"LogicalOperator":2,"ParamList":[)"
      R"({"Name":"name","ComparisonOperator":8,"Value":"Red"},)"
      R"({"Name":"rank","ComparisonOperator":5,"Value":2.5}]}},)"
      R"({"Name":"active","ComparisonOperator":1,"Value":true},)"
      R"({"Name":"comment","ComparisonOperator":1,"Value":null}]})";
  EXPECT_EQ(filter.toJson().dump(), expected);
  EXPECT_EQ(filter.fromJson(), QString::fromUtf8(expected));
}

TEST_F(ZymDataCompareTest, TextFormPrintsConditionsGroupsAndValues) {
  ZymCompare single;
  single.add("name", "Red Lions");
  ZymCompare either(ZymLogicalOperator::Or);
  either.add("rank", 5, Op::GreaterOrEqual);
  either.add("status", FilterStatus::active());
  ZymCompare outer;
  outer.add("cityId", List{moscow_, kazan_}, Op::NotIn);
  outer.add("cmp", either, Op::Compare);
  outer.add("grp", either);
  ZymCompare lists;
  lists.add("status", List{FilterStatus::none(), FilterStatus::active()}, Op::In);
  lists.add("id", List{}, Op::NotIn);
  lists.add("ownerId", kazan_, Op::TypeNotEqual);
  lists.add("rating", 4.0, Op::Less);
  lists.add("founded", DateTime::utc(2024, 3, 7, 10, 15, 30, 5000));

  struct Case {
    const ZymCompare& filter;
    const char* expected;
  };
  const ZymCompare empty;
  const std::vector<Case> cases{
      {empty, "()"},
      {single, "name = \"Red Lions\""},
      {either, "(\n  rank ≥ 5\nOR status = \"Active\"\n)"},
      {outer,
       "(\n  cityId ∉ [\"c1\", \"c2\"]\nAND cmp (\n    rank ≥ 5\n  OR status = \"Active\"\n  )"
       "\nAND grp = (\n    rank ≥ 5\n  OR status = \"Active\"\n  )\n)"},
      {lists,
       "(\n  status ∈ [\"None\", \"Active\"]\nAND id ∉ []\nAND ownerId type ≠ \"TestCity\""
       "\nAND rating < 4.0\nAND founded = \"2024-03-07T10:15:30.005Z\"\n)"},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(row.filter.toString(), QString::fromUtf8(row.expected));
  }
  // A group condition printed alone names its operator instead of the symbol.
  EXPECT_EQ(outer.paramList()[1].toString(),
            QString::fromUtf8("cmp Compare (\n  rank ≥ 5\nOR status = \"Active\"\n)"));
  // A local date prints in its own zone, without the UTC designator.
  const DateTime local = DateTime::local(2024, 3, 7, 10, 15, 30);
  EXPECT_EQ(zym::ZymCompareParam("founded", local).toString(),
            "founded = \"" + local.toIsoString() + "\"");
}

TEST_F(ZymDataCompareTest, EveryOperatorHasItsCodeAndSymbol) {
  const std::vector<std::pair<Op, const char*>> symbols{
      {Op::Equal, "="},
      {Op::NotEqual, "≠"},
      {Op::Greater, ">"},
      {Op::GreaterOrEqual, "≥"},
      {Op::Less, "<"},
      {Op::LessOrEqual, "≤"},
      {Op::In, "∈"},
      {Op::BeginWith, "startsWith"},
      {Op::EndWith, "endsWith"},
      {Op::Contain, "⊃"},
      {Op::ContainWords, "⊃ words"},
      {Op::NotContainWords, "⊄ words"},
      {Op::InGroup, "∈ group"},
      {Op::GroupsFrom, "groupsFrom"},
      {Op::NotGroupsFrom, "¬groupsFrom"},
      {Op::EqualOrEmpty, "= ∅"},
      {Op::NotIn, "∉"},
      {Op::NotBeginWith, "¬startsWith"},
      {Op::NotEndWith, "¬endsWith"},
      {Op::NotContain, "⊄"},
      {Op::NotInGroup, "∉ group"},
      {Op::NotEqualOrEmpty, "≠ ∅"},
      {Op::TypeIn, "type ∈"},
      {Op::TypeEqual, "type ="},
      {Op::TypeNotEqual, "type ≠"},
      {Op::Compare, ""},
  };
  ASSERT_EQ(symbols.size(), zym::kAllComparisonOperators.size());
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const auto [op, symbol] = symbols[i];
    EXPECT_EQ(zym::operatorCode(op), static_cast<int>(i) + 1);
    EXPECT_EQ(zym::operatorSymbol(op), QString::fromUtf8(symbol));
    EXPECT_EQ(zym::comparisonOperatorFromCode(static_cast<int>(i) + 1), op);
  }
  EXPECT_EQ(zym::operatorName(Op::NotEqualOrEmpty), "NotEqualOrEmpty");
  EXPECT_FALSE(zym::comparisonOperatorFromCode(27).has_value());
  EXPECT_EQ(zym::operatorSymbol(static_cast<Op>(27)), "=");
  EXPECT_EQ(zym::toString(ZymLogicalOperator::Or), "ZymLogicalOperator.or");
  EXPECT_EQ(zym::toString(zym::EFilterFieldType::zymItemsList), "EFilterFieldType.zymItemsList");
}

TEST_F(ZymDataCompareTest, CloneCopiesGroupsAndListsButSharesRecords) {
  ZymCompare inner;
  inner.add("rank", List{1, 2}, Op::In);
  ZymCompare original;
  original.add("cmp", inner);
  original.add("cityId", moscow_);

  ZymCompare copy = original.clone();
  copy.paramList()[0].value().nested()->paramList()[0].value().listIf()->push_back(3);
  copy.paramList()[0].value().nested()->add("name", "x");
  copy.setLogicalOperator(ZymLogicalOperator::Or);
  copy.add("rank", 5);

  EXPECT_EQ(original.toString(), "(\n  cmp = rank ∈ [\"1\", \"2\"]\nAND cityId = \"c1\"\n)");
  EXPECT_EQ(copy.paramList()[1].value().item(), moscow_);
  EXPECT_NE(original.fromJson(), copy.fromJson());
  EXPECT_EQ(original.fromJson(), original.clone().fromJson());
}

TEST_F(ZymDataCompareTest, NestedGroupsHandedUpByMovingAreTakenOverNotCopied) {
  // Each level takes the group below it by moving, as a reader of the JSON form builds it.
  // A copy would deep-copy every level below again (quadratic in the depth); taken over,
  // the innermost condition stays the one that was built first.
  constexpr int kLevels = 500;
  ZymCompare filter;
  filter.add("rank", 5);
  const zym::ZymCompareParam* innermost = filter.paramList().data();
  for (int level = 1; level < kLevels; ++level) {
    ZymCompare outer(level % 2 == 0 ? ZymLogicalOperator::And : ZymLogicalOperator::Or);
    outer.add("cmp", std::move(filter));
    filter = std::move(outer);
  }

  int depth = 1;
  const ZymCompare* node = &filter;
  while (const ZymCompare* nested = node->paramList().front().value().nested()) {
    node = nested;
    ++depth;
  }
  EXPECT_EQ(depth, kLevels);
  EXPECT_EQ(node->paramList().data(), innermost);
  EXPECT_FALSE(filter.isEmpty());
  EXPECT_TRUE(filter.isValid(*record_));
  EXPECT_FALSE(filter.isValid(*team("t2", "Blue Lions", 6)));

  const nlohmann::ordered_json json = filter.toJson();
  int groups = 0;
  const nlohmann::ordered_json* value = &json;
  while (value->is_object() && value->contains("ParamList")) {
    ++groups;
    value = &(*value)["ParamList"][0]["Value"];
  }
  EXPECT_EQ(groups, kLevels);
  EXPECT_EQ(*value, 5);
}

}  // namespace
