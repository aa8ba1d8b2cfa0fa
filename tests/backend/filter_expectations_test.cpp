// Filters against a fixed table of teams, each with the set of matching teams worked out by
// hand: the client's own evaluation (ZymCompare::isValid) and the local back-end's answer over
// HTTP must both give exactly that set. Neither side is the reference for the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "backend/local_backend.h"
#include "data_framework/query/zym_data_request_params.h"
#include "tests/backend/backend_test_types.h"
#include "tests/backend/http_probe.h"
#include "tests/support/scoped_data_context.h"

namespace backendtest {
namespace {

using json = nlohmann::ordered_json;
using Op = zym::ZymComparisonOperator;
using List = zym::ZymCompareValue::List;
using testrecords::TestStatus;
using Ids = std::set<std::string>;

// The table. Status: t1 active, t2 archived, t3 none, t4 active, t5 archived. Ratings 4.5,
// 2, 4.5, 7.75, 10.25. t3 has no city and no owner; t4 has no founding date (it reads as the
// earliest date there is); t3's note and t1's and t5's comments are empty texts, t5 has no
// note at all (it reads as the empty text).
const std::vector<json>& teams() {
  static const std::vector<json> rows = {
      {{"id", "t1"},
       {"name", "Red Lions"},
       {"rank", 3},
       {"rating", 4.5},
       {"active", true},
       {"founded", "2001-05-01T00:00:00.000Z"},
       {"cityId", "c1"},
       {"status", 1},
       {"note", "Old Club"},
       {"comment", ""},
       {"ownerId", "c1.TestCity"}},
      {{"id", "t2"},
       {"name", "Blue Sharks"},
       {"rank", 1},
       {"rating", 2.0},
       {"active", false},
       {"founded", "1999-01-01T00:00:00.000Z"},
       {"cityId", "c2"},
       {"status", 2},
       {"note", "young team"},
       {"comment", "friendly club"},
       {"ownerId", "p1.TestPlayer"}},
      {{"id", "t3"},
       {"name", "red bulls"},
       {"rank", 2},
       {"rating", 4.5},
       {"active", true},
       {"founded", "2010-03-01T12:00:00.000+03:00"},
       {"status", 0},
       {"note", ""},
       {"comment", "Club of friends"}},
      {{"id", "t4"},
       {"name", "Green Elk"},
       {"rank", 5},
       {"rating", 7.75},
       {"active", false},
       {"cityId", "c2"},
       {"status", 1},
       {"note", "OLD elk club"},
       {"comment", "x"}},
      {{"id", "t5"},
       {"name", "Lions of Perm"},
       {"rank", 10},
       {"rating", 10.25},
       {"active", true},
       {"founded", "2020-06-15T00:00:00.000Z"},
       {"cityId", "c1"},
       {"status", 2},
       {"comment", ""},
       {"ownerId", "c2.TestCity"}},
  };
  return rows;
}

const std::vector<json> kCities = {{{"id", "c1"}, {"name", "Kazan"}},
                                   {{"id", "c2"}, {"name", "Moscow"}}};
const std::vector<json> kPlayers = {{{"id", "p1"}, {"name", "Ivan"}, {"cityId", "c1"}}};

zym::ZymCompare where(const QString& name, const zym::ZymCompareValue& value, Op op = Op::Equal) {
  zym::ZymCompare filter;
  filter.add(name, value, op);
  return filter;
}

struct Condition {
  QString name;
  zym::ZymCompareValue value;
  Op op = Op::Equal;
};

zym::ZymCompare group(zym::ZymLogicalOperator logical, const std::vector<Condition>& conditions) {
  zym::ZymCompare filter(logical);
  for (const Condition& condition : conditions) {
    filter.add(condition.name, condition.value, condition.op);
  }
  return filter;
}

// A filter holds enumeration values as records it may share; the registry's value of the code.
std::shared_ptr<TestStatus> status(TestStatus::Code code) {
  return TestStatus::fromValue(static_cast<std::int64_t>(code));
}

datetime::DateTime at(const char* iso) {
  return datetime::DateTime::parseIso(QString::fromLatin1(iso));
}

std::shared_ptr<testrecords::TestCity> cityRecord(const char* id) {
  auto city = std::make_shared<testrecords::TestCity>();
  city->setId(QString::fromLatin1(id));
  return city;
}

struct Case {
  const char* label;
  std::function<zym::ZymCompare()> filter;
  Ids expected;
};

const std::vector<Case>& cases() {
  using L = zym::ZymLogicalOperator;
  static const std::vector<Case> table = {
      // Equality, normalised: numbers across int and real, dates as instants, enumeration
      // values as their integers, records as their ids; texts exactly, case included.
      {"Equal text is case-sensitive", [] { return where("name", "red bulls"); }, {"t3"}},
      {"Equal text of another case matches none", [] { return where("name", "RED BULLS"); }, {}},
      {"Equal an integer to a real field", [] { return where("rating", 2); }, {"t2"}},
      {"Equal a date given in another zone",
       [] { return where("founded", at("2001-05-01T03:00:00+03:00")); },
       {"t1"}},
      {"Equal an enumeration value",
       [] { return where("status", status(TestStatus::Code::archived)); },
       {"t2", "t5"}},
      {"Equal a record", [] { return where("cityId", cityRecord("c1")); }, {"t1", "t5"}},
      {"Equal a boolean", [] { return where("active", true); }, {"t1", "t3", "t5"}},
      {"NotEqual a number",
       [] { return where("rank", 1, Op::NotEqual); },
       {"t1", "t3", "t4", "t5"}},
      {"NotEqual a boolean", [] { return where("active", true, Op::NotEqual); }, {"t2", "t4"}},
      {"EqualOrEmpty takes the empty text too",
       [] { return where("comment", "x", Op::EqualOrEmpty); },
       {"t1", "t4", "t5"}},
      {"NotEqualOrEmpty leaves the empty text out",
       [] { return where("comment", "x", Op::NotEqualOrEmpty); },
       {"t2", "t3"}},
      // Ordering.
      {"Greater a number", [] { return where("rank", 3, Op::Greater); }, {"t4", "t5"}},
      {"GreaterOrEqual a real",
       [] { return where("rating", 4.5, Op::GreaterOrEqual); },
       {"t1", "t3", "t4", "t5"}},
      {"Less a date; the missing date is the earliest",
       [] { return where("founded", datetime::DateTime::utc(2002), Op::Less); },
       {"t1", "t2", "t4"}},
      {"LessOrEqual the very instant of a date in another zone",
       [] { return where("founded", at("2010-03-01T09:00:00Z"), Op::LessOrEqual); },
       {"t1", "t2", "t3", "t4"}},
      {"Greater a date given in another zone",
       [] { return where("founded", at("2010-03-01T11:00:00+03:00"), Op::Greater); },
       {"t3", "t5"}},
      {"Less an enumeration value orders by its integer",
       [] { return where("status", status(TestStatus::Code::archived), Op::Less); },
       {"t1", "t3", "t4"}},
      // Lists.
      {"In a list of numbers",
       [] {
         return where("rank", List{1, 2, 99}, Op::In);
       },
       {"t2", "t3"}},
      {"InGroup a list of ids",
       [] {
         return where("id", QStringList{"t1", "t4"}, Op::InGroup);
       },
       {"t1", "t4"}},
      {"NotInGroup a list of ids",
       [] {
         return where("id", QStringList{"t1", "t4"}, Op::NotInGroup);
       },
       {"t2", "t3", "t5"}},
      {"GroupsFrom a list of references",
       [] { return where("cityId", QStringList{"c2"}, Op::GroupsFrom); },
       {"t2", "t4"}},
      {"NotGroupsFrom takes the unset reference",
       [] { return where("cityId", QStringList{"c2"}, Op::NotGroupsFrom); },
       {"t1", "t3", "t5"}},
      {"NotIn a list of enumeration values",
       [] { return where("status", List{status(TestStatus::Code::active)}, Op::NotIn); },
       {"t2", "t3", "t5"}},
      {"In a list of records",
       [] { return where("cityId", List{cityRecord("c2")}, Op::In); },
       {"t2", "t4"}},
      // Text, ignoring case.
      {"BeginWith ignores case", [] { return where("name", "RED", Op::BeginWith); }, {"t1", "t3"}},
      {"NotBeginWith ignores case",
       [] { return where("name", "RED", Op::NotBeginWith); },
       {"t2", "t4", "t5"}},
      {"EndWith ignores case", [] { return where("name", "LIONS", Op::EndWith); }, {"t1"}},
      {"NotEndWith", [] { return where("name", "s", Op::NotEndWith); }, {"t4", "t5"}},
      {"Contain ignores case", [] { return where("name", "lIoNs", Op::Contain); }, {"t1", "t5"}},
      {"NotContain takes the empty texts",
       [] { return where("comment", "CLUB", Op::NotContain); },
       {"t1", "t4", "t5"}},
      {"ContainWords in any order and case",
       [] { return where("note", "club old", Op::ContainWords); },
       {"t1", "t4"}},
      {"ContainWords with two spaces between the words",
       [] { return where("note", "club  old", Op::ContainWords); },
       {"t1", "t4"}},
      {"NotContainWords",
       [] { return where("note", "club old", Op::NotContainWords); },
       {"t2", "t3", "t5"}},
      // Types of untyped references.
      {"TypeIn", [] { return where("ownerId", QStringList{"TestPlayer"}, Op::TypeIn); }, {"t2"}},
      {"TypeEqual leaves out unset references",
       [] { return where("ownerId", "TestCity", Op::TypeEqual); },
       {"t1", "t5"}},
      {"TypeNotEqual leaves out unset references",
       [] { return where("ownerId", "TestCity", Op::TypeNotEqual); },
       {"t2"}},
      // Paths through references.
      {"a path through a reference", [] { return where("cityId.name", "Moscow"); }, {"t2", "t4"}},
      {"a path through a reference with a text operator",
       [] { return where("cityId.name", "KAZ", Op::BeginWith); },
       {"t1", "t5"}},
      // A field that is not there is nothing: every condition on it fails, negative ones too.
      {"NotEqual on a missing field", [] { return where("nickname", "x", Op::NotEqual); }, {}},
      {"NotIn on a missing field",
       [] { return where("nickname", QStringList{"x"}, Op::NotIn); },
       {}},
      {"NotContain on a missing field", [] { return where("nickname", "x", Op::NotContain); }, {}},
      // Groups.
      {"and of two conditions",
       [] {
         return group(L::And, {{"rank", 2, Op::GreaterOrEqual}, {"active", false, Op::Equal}});
       },
       {"t4"}},
      {"or of two conditions",
       [] {
         return group(L::Or, {{"rank", 1, Op::Equal}, {"name", "elk", Op::Contain}});
       },
       {"t2", "t4"}},
      {"an or-group under and",
       [] {
         zym::ZymCompare filter;
         filter.add("either",
                    group(L::Or, {{"rank", 2, Op::LessOrEqual}, {"name", "elk", Op::Contain}}));
         filter.add("active", false);
         return filter;
       },
       {"t2", "t4"}},
      {"two and-groups under or, one with a negative condition",
       [] {
         zym::ZymCompare filter(L::Or);
         filter.add("strong",
                    group(L::And, {{"status", status(TestStatus::Code::active), Op::Equal},
                                   {"rating", 5, Op::Greater}}));
         filter.add("home",
                    group(L::And, {{"cityId", "c1", Op::Equal}, {"name", "perm", Op::NotContain}}),
                    Op::Compare);
         return filter;
       },
       {"t1", "t4"}},
      {"three levels deep",
       [] {
         zym::ZymCompare inner(L::Or);
         inner.add("status",
                   List{status(TestStatus::Code::none), status(TestStatus::Code::archived)},
                   Op::In);
         inner.add("note", "old", Op::BeginWith);
         zym::ZymCompare middle;
         middle.add("inner", inner);
         middle.add("rank", 10, Op::Less);
         zym::ZymCompare filter(L::Or);
         filter.add("middle", middle);
         filter.add("id", "t5");
         return filter;
       },
       {"t1", "t2", "t3", "t4", "t5"}},
      {"an empty group passes every record, so it leaves the rest to decide",
       [] {
         zym::ZymCompare filter;
         filter.add("nothing", zym::ZymCompare(L::Or));
         filter.add("rank", 1);
         return filter;
       },
       {"t2"}},
      {"an empty filter", [] { return zym::ZymCompare(); }, {"t1", "t2", "t3", "t4", "t5"}},
  };
  return table;
}

class FilterExpectationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::registerTestRecords();  // the client's registry
    registerTestTypes(server);
    ASSERT_TRUE(server.start());
    server.putRecords("TestCity", kCities);
    server.putRecords("TestPlayer", kPlayers);
    server.putRecords("TestTeam", teams());
    // The client's side: the same rows as records, their cities cached for the paths.
    for (const json& row : kCities) {
      auto city = std::make_shared<TestCity>();
      city->fromJson(row);
      zym::ZymDataClient::client().addItemToCache(city);
    }
    for (const json& row : teams()) {
      auto team = std::make_shared<TestTeam>();
      team->fromJson(row);
      records.push_back(team);
    }
  }
  Ids evaluatedLocally(const zym::ZymCompare& filter) const {
    Ids found;
    for (const auto& team : records) {
      if (filter.isValid(*team)) found.insert(team->id().toStdString());
    }
    return found;
  }

  Ids answeredByServer(const zym::ZymCompare& filter) {
    const HttpResult result =
        http.postJson(server.baseUrl() + "/Api/TestTeam",
                      zym::ZymDataRequestParams({.compare = filter}).toJson());
    EXPECT_EQ(result.status, 200) << result.body.toStdString();
    Ids found;
    if (result.status != 200) return found;
    const json answer = result.json();
    for (const json& row : answer.at("results")) found.insert(row.at("id").get<std::string>());
    return found;
  }

  testsupport::ScopedDataContext dataContext_;
  backend::LocalBackend server;
  HttpProbe http;
  std::vector<std::shared_ptr<TestTeam>> records;
};

TEST_F(FilterExpectationsTest, ClientAndServerBothSelectTheHandWorkedSet) {
  for (const Case& testCase : cases()) {
    SCOPED_TRACE(testCase.label);
    const zym::ZymCompare filter = testCase.filter();
    EXPECT_EQ(evaluatedLocally(filter), testCase.expected) << "client";
    EXPECT_EQ(answeredByServer(filter), testCase.expected) << "server";
  }
}

}  // namespace
}  // namespace backendtest
