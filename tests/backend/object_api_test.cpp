// The object API of the local server over real HTTP: filters, sorting, paging, referents,
// posting, deleting and creating.

#include "backend/local_backend.h"
#include "data_framework/query/zym_data_request_params.h"
#include "tests/backend/backend_test_types.h"
#include "tests/backend/http_probe.h"

#include <gtest/gtest.h>

namespace backendtest {
namespace {

using json = nlohmann::ordered_json;
using zym::ZymComparisonOperator;

class ObjectApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerTestTypes(server);
    ASSERT_TRUE(server.start());
    server.putRecords("TestCity", {{{"id", "c1"}, {"name", "Kazan"}},
                                   {{"id", "c2"}, {"name", "Moscow"}},
                                   {{"id", "c3"}, {"name", "Perm"}}});
    server.putRecords("TestPlayer", {{{"id", "p1"}, {"name", "Ivan"}, {"cityId", "c1"}},
                                     {{"id", "p2"}, {"name", "Oleg"}, {"cityId", "c2"}}});
    server.putRecords(
        "TestTeam",
        {{{"id", "t1"},
          {"name", "Red Lions"},
          {"rank", 3},
          {"founded", "2001-05-01T00:00:00.000Z"},
          {"cityId", "c1"},
          {"squad",
           json::array({{{"id", "r1"}, {"ownerId", "t1"}, {"playerId", "p1"}, {"number", 9}}})}},
         {{"id", "t2"},
          {"name", "Blue Sharks"},
          {"rank", 1},
          {"founded", "1999-01-01T00:00:00.000Z"},
          {"cityId", "c2"},
          {"squad",
           json::array({{{"id", "r2"}, {"ownerId", "t2"}, {"playerId", "p2"}, {"number", 7}}})}},
         {{"id", "t3"},
          {"name", "Red Bulls"},
          {"rank", 2},
          {"founded", "2010-03-01T12:00:00.000+03:00"}},
         {{"id", "t4"}, {"name", "Green Elk"}, {"rank", 5}, {"cityId", "c2"}, {"docState", 2}}});
  }

  json read(const QString& type, const zym::ZymDataRequestParams& params) {
    const HttpResult result = http.postJson(server.baseUrl() + "/Api/" + type, params.toJson());
    EXPECT_EQ(result.status, 200) << result.body.toStdString();
    return result.json();
  }

  static std::vector<std::string> ids(const json& answer) {
    std::vector<std::string> found;
    for (const json& row : answer.at("results")) found.push_back(row.at("id").get<std::string>());
    return found;
  }

  backend::LocalBackend server;
  HttpProbe http;
};

struct FilterCase {
  const char* label;
  std::function<zym::ZymCompare()> filter;
  std::vector<std::string> expected;
};

TEST_F(ObjectApiTest, FiltersSelectTheMatchingRecordsAndHideDeletedOnes) {
  const std::vector<FilterCase> cases = {
      {"equal text",
       [] {
         zym::ZymCompare c;
         c.add("name", "Red Lions");
         return c;
       },
       {"t1"}},
      {"greater number leaves out the deleted team",
       [] {
         zym::ZymCompare c;
         c.add("rank", 1, ZymComparisonOperator::Greater);
         return c;
       },
       {"t1", "t3"}},
      {"date ordering compares instants",
       [] {
         zym::ZymCompare c;
         c.add("founded", datetime::DateTime::utc(2002), ZymComparisonOperator::Less);
         return c;
       },
       {"t1", "t2"}},
      {"in a list of ids",
       [] {
         zym::ZymCompare c;
         c.add("id", QStringList{"t2", "t3", "zz"}, ZymComparisonOperator::In);
         return c;
       },
       {"t2", "t3"}},
      {"every word, ignoring case",
       [] {
         zym::ZymCompare c;
         c.add("name", "lions RED", ZymComparisonOperator::ContainWords);
         return c;
       },
       {"t1"}},
      {"dotted path through a reference",
       [] {
         zym::ZymCompare c;
         c.add("cityId.name", "Moscow");
         return c;
       },
       {"t2"}},
      {"dotted path into a table part",
       [] {
         zym::ZymCompare c;
         c.add("squad.number", 7);
         return c;
       },
       {"t2"}},
      {"table part, then a reference of its rows",
       [] {
         zym::ZymCompare c;
         c.add("squad.playerId.name", "iv", ZymComparisonOperator::BeginWith);
         return c;
       },
       {"t1"}},
      {"nested or-group under and",
       [] {
         zym::ZymCompare group(zym::ZymLogicalOperator::Or);
         group.add("rank", 1);
         group.add("name", "bulls", ZymComparisonOperator::EndWith);
         zym::ZymCompare c;
         c.add("cmp", group);
         c.add("id", "t2", ZymComparisonOperator::NotEqual);
         return c;
       },
       {"t3"}},
  };
  for (const FilterCase& testCase : cases) {
    SCOPED_TRACE(testCase.label);
    const json answer = read("TestTeam", zym::ZymDataRequestParams({.compare = testCase.filter()}));
    EXPECT_EQ(ids(answer), testCase.expected);
    EXPECT_EQ(answer.at("resultsCount"), std::to_string(testCase.expected.size()));
  }
}

TEST_F(ObjectApiTest, ShowDeletedObjectsReturnsRecordsMarkedDeleted) {
  zym::ZymCompare filter;
  filter.add("cityId", "c2");
  EXPECT_EQ(ids(read("TestTeam", zym::ZymDataRequestParams({.compare = filter}))),
            std::vector<std::string>{"t2"});
  const json answer =
      read("TestTeam", zym::ZymDataRequestParams({.showDeletedObjects = true, .compare = filter}));
  EXPECT_EQ(ids(answer), (std::vector<std::string>{"t2", "t4"}));
  EXPECT_EQ(answer.at("results")[1].at("docState"), 2);
}

TEST_F(ObjectApiTest, SortingAndPagingApplyAfterTheFilter) {
  struct Case {
    zym::ZymDataRequestParamsInit params;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {{.sorting = "rank-"}, {"t1", "t3", "t2"}},
      {{.top = 1, .count = 1, .sorting = "rank-"}, {"t3"}},
      {{.count = 2, .sorting = "name+"}, {"t2", "t3"}},
      // Referents sort by their own field; a team without a city sorts as unset.
      {{.sorting = "cityId.name-,name+"}, {"t2", "t1", "t3"}},
  };
  for (const Case& testCase : cases) {
    const json answer = read("TestTeam", zym::ZymDataRequestParams(testCase.params));
    EXPECT_EQ(ids(answer), testCase.expected);
    EXPECT_EQ(answer.at("resultsCount"), "3");
  }
  const json uncounted = read("TestTeam", zym::ZymDataRequestParams({.skipTotalCount = true}));
  EXPECT_FALSE(uncounted.contains("resultsCount"));
}

TEST_F(ObjectApiTest, ReadReferencesAnswersEachReferentOnceUnderItsTypeKey) {
  zym::ZymCompare filter;
  filter.add("id", QStringList{"t1", "t2"}, ZymComparisonOperator::In);
  const json answer = read(
      "TestTeam",
      zym::ZymDataRequestParams(
          {.referenceList = QStringList{"cityId", "squad.playerId.cityId"}, .compare = filter}));
  ASSERT_TRUE(answer.contains("testCity"));
  ASSERT_TRUE(answer.contains("testPlayer"));
  EXPECT_EQ(answer.at("testCity"),
            (json::array({{{"id", "c1"}, {"name", "Kazan"}}, {{"id", "c2"}, {"name", "Moscow"}}})));
  EXPECT_EQ(answer.at("testPlayer").size(), 2u);
  EXPECT_FALSE(answer.contains("testSquadRow"));  // rows travel inside their owner

  const json bare = read("TestTeam", zym::ZymDataRequestParams({.referenceList = QStringList{}}));
  EXPECT_EQ(bare.size(), 2u);  // results and resultsCount only

  // The server shares the process with the client under test: it never fills its cache.
  zym::ZymDataClient& client = zym::ZymDataClient::client();
  EXPECT_TRUE(client.getCachedItemIds(zym::ZymItemType::of<TestTeam>()).isEmpty());
  EXPECT_TRUE(client.getCachedItemIds(zym::ZymItemType::of<TestCity>()).isEmpty());
  EXPECT_TRUE(client.getCachedItemIds(zym::ZymItemType::of<TestPlayer>()).isEmpty());
}

TEST_F(ObjectApiTest, PostSavesMergesDropsDeletedRowsAndReadsBack) {
  const json posted = json::array(
      {{{"id", "t9"},
        {"name", "Yellow"},
        {"rank", 4},
        {"squad",
         json::array({{{"id", "r9"},
                       {"ownerId", "t9"},
                       {"playerId", "p1"},
                       {"number", 1},
                       {"state", 1},
                       {"docState", 0},
                       {"newTableLogic", true}},
                      {{"id", "r8"}, {"state", 2}, {"docState", 2}, {"newTableLogic", true}}})},
        {"state", 1},
        {"docState", 0},
        {"newTableLogic", true}}});
  HttpResult result =
      http.call("POST", server.baseUrl() + "/Api/TestTeam/Post?ReadReferences=squad.playerId",
                QByteArray::fromStdString(posted.dump()));
  ASSERT_EQ(result.status, 200) << result.body.toStdString();
  json answer = result.json();
  const json& saved = answer.at("results").at(0);
  EXPECT_EQ(saved.at("docState"), 1);
  EXPECT_FALSE(saved.contains("state"));
  ASSERT_EQ(saved.at("squad").size(), 1u);
  EXPECT_EQ(saved.at("squad")[0].at("id"), "r9");
  EXPECT_EQ(saved.at("squad")[0].at("docState"), 1);
  EXPECT_EQ(answer.at("testPlayer")[0].at("id"), "p1");

  // An update carries only what it changes; the stored fields stay.
  result = http.postJson(server.baseUrl() + "/Api/TestTeam/Post",
                         json::array({{{"id", "t9"}, {"name", "Yellow Submarine"}}}));
  ASSERT_EQ(result.status, 200);
  EXPECT_EQ(result.json().size(), 1u);  // no query, no referents
  zym::ZymCompare filter;
  filter.add("id", "t9");
  const json back = read("TestTeam", zym::ZymDataRequestParams({.compare = filter}));
  ASSERT_EQ(ids(back), std::vector<std::string>{"t9"});
  EXPECT_EQ(back.at("results")[0].at("name"), "Yellow Submarine");
  EXPECT_EQ(back.at("results")[0].at("rank"), 4);

  // A record without an id gets one from the server.
  result =
      http.postJson(server.baseUrl() + "/Api/TestTeam/Post", json::array({{{"name", "Nameless"}}}));
  const std::string newId = result.json().at("results")[0].at("id").get<std::string>();
  EXPECT_EQ(newId.size(), 36u);
  EXPECT_TRUE(server.record("TestTeam", QString::fromStdString(newId)).has_value());
}

TEST_F(ObjectApiTest, DeleteMarksRecordsDeleted) {
  const HttpResult result =
      http.postJson(server.baseUrl() + "/Api/TestTeam/Delete",
                    json::array({{{"id", "t1"}}, {{"id", "t3"}}, {{"id", "nope"}}}));
  ASSERT_EQ(result.status, 200);
  EXPECT_EQ(ids(read("TestTeam", zym::ZymDataRequestParams())), std::vector<std::string>{"t2"});
  EXPECT_EQ(server.record("TestTeam", "t1")->at("docState"), 2);
  EXPECT_EQ(ids(read("TestTeam", zym::ZymDataRequestParams({.showDeletedObjects = true}))),
            (std::vector<std::string>{"t1", "t2", "t3", "t4"}));
}

TEST_F(ObjectApiTest, CreateAnswersANewUnsavedRecordFromTheTemplate) {
  server.setCreateTemplate("TestTeam", {{"name", "New team"}, {"rank", 0}});
  const HttpResult result = http.postJson(server.baseUrl() + "/Api/TestTeam/Create",
                                          zym::ZymDataRequestParams({.count = 1}).toJson());
  ASSERT_EQ(result.status, 200);
  const json created = result.json().at("results").at(0);
  EXPECT_EQ(created.at("name"), "New team");
  EXPECT_EQ(created.at("docState"), 0);
  EXPECT_FALSE(
      server.record("TestTeam", QString::fromStdString(created.at("id").get<std::string>())));
}

TEST_F(ObjectApiTest, TypesNotRegisteredAreReadUnfilteredAndRefuseFilters) {
  server.putRecords("LooseThing", {{{"id", "b"}, {"size", 2}}, {{"id", "a"}, {"size", 1}}});
  EXPECT_EQ(ids(read("LooseThing", zym::ZymDataRequestParams({.sorting = "size+"}))),
            (std::vector<std::string>{"a", "b"}));

  zym::ZymCompare filter;
  filter.add("size", 1);
  const HttpResult refused = http.postJson(server.baseUrl() + "/Api/LooseThing",
                                           zym::ZymDataRequestParams({.compare = filter}).toJson());
  EXPECT_EQ(refused.status, 400);
  EXPECT_NE(refused.json().at("message").get<std::string>().find("LooseThing"), std::string::npos);
}

TEST_F(ObjectApiTest, MalformedRequestsAreAnswered400WithAMessage) {
  const std::vector<std::pair<std::string, json>> cases = {
      {"/Api/TestTeam", {{"Compare", {{"LogicalOperator", 7}, {"ParamList", json::array()}}}}},
      {"/Api/TestTeam",
       {{"Compare",
         {{"ParamList",
           json::array({{{"Name", "rank"}, {"ComparisonOperator", 99}, {"Value", 1}}})}}}}},
      {"/Api/TestTeam",
       {{"Compare",
         {{"ParamList",
           json::array({{{"Name", "rank"}, {"ComparisonOperator", 7}, {"Value", 1}}})}}}}},
      {"/Api/TestTeam/Post", {{"id", "not a list"}}},
  };
  for (const auto& [path, body] : cases) {
    SCOPED_TRACE(body.dump());
    const HttpResult result = http.postJson(server.baseUrl() + QString::fromStdString(path), body);
    EXPECT_EQ(result.status, 400);
    EXPECT_FALSE(result.json().at("message").get<std::string>().empty());
  }
}

}  // namespace
}  // namespace backendtest
