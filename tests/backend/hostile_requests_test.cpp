// Small requests built to exhaust the server (nesting that overflows the stack, paths that
// walk and copy without end) are answered 400 with a message, and the server goes on
// serving everyone else.

#include "backend/local_backend.h"
#include "data_framework/query/zym_data_request_params.h"
#include "tests/backend/backend_test_types.h"
#include "tests/backend/http_probe.h"

#include <gtest/gtest.h>

namespace backendtest {
namespace {

using json = nlohmann::ordered_json;

// A filter whose only condition holds a group, `depth` groups deep.
std::string nestedFilter(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"ParamList":[{"Name":"cmp","Value":)";
  text += R"({"ParamList":[]})";
  for (int i = 0; i < depth; ++i) text += "}]}";
  return text;
}

std::string repeatedPath(const std::string& segment, int segments) {
  std::string path = segment;
  for (int i = 1; i < segments; ++i) path += "." + segment;
  return path;
}

struct HostileCase {
  const char* label;
  QString path;  // with the query
  QByteArray body;
  const char* message;  // a part of the 400's message
};

class HostileRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerTestTypes(server);
    ASSERT_TRUE(server.start());
    server.putRecord("TestCity", {{"id", "c1"}, {"name", "Kazan"}});
    server.putRecord("TestTeam", {{"id", "t1"}, {"name", "Reds"}, {"cityId", "c1"}});
  }

  // A normal read on a connection of its own.
  void expectStillServing() {
    HttpProbe fresh;
    const HttpResult read = fresh.postJson(server.baseUrl() + "/Api/TestTeam",
                                           {{"ReadReferences", json::array({"cityId"})}});
    ASSERT_EQ(read.status, 200) << read.body.toStdString();
    EXPECT_EQ(read.json().at("results")[0].at("id"), "t1");
    EXPECT_EQ(read.json().at("testCity")[0].at("id"), "c1");
  }

  backend::LocalBackend server;
  HttpProbe http;
};

TEST_F(HostileRequestsTest, DeepOrLongRequestsAreRefusedAndOthersStillServed) {
  const auto body = [](const json& value) { return QByteArray::fromStdString(value.dump()); };
  const auto read = [](const std::string& compare) {
    return QByteArray::fromStdString(R"({"Compare":)" + compare + "}");
  };
  const std::string longPath = repeatedPath("cityId", 100'000);
  const json manyPaths(301, "cityId");
  const std::vector<HostileCase> cases = {
      {"a filter nested 20,000 deep", "/Api/TestTeam", read(nestedFilter(20'000)),
       "deeper than 512"},
      {"a filter within the JSON bound but deeper than a filter may be", "/Api/TestTeam",
       read(nestedFilter(150)), "Compare: the filter nests deeper"},
      {"a posted record with a 200,000-deep array", "/Api/TestTeam/Post",
       QByteArray(R"([{"id":"t9","name":)") + QByteArray(200'000, '[') + QByteArray(200'000, ']') +
           "}]",
       "deeper than 512"},
      {"a reference path of 100,000 segments", "/Api/TestTeam",
       body({{"ReadReferences", json::array({longPath})}}), "ReadReferences: a path of"},
      {"a short reference path of too many segments", "/Api/TestTeam",
       body({{"ReadReferences", json::array({repeatedPath("a", 33)})}}), "33 segments"},
      {"too many reference paths", "/Api/TestTeam", body({{"ReadReferences", manyPaths}}),
       "301 paths"},
      {"a posted list's reference path in the query",
       "/Api/TestTeam/Post?ReadReferences=" + QString::fromStdString(repeatedPath("cityId", 40)),
       body(json::array({{{"id", "t9"}}})), "ReadReferences: a path of 40 segments"},
      {"a filter on a path of 100,000 segments", "/Api/TestTeam",
       read(R"({"ParamList":[{"Name":")" + longPath + R"(","Value":"x"}]})"), "Compare: Name:"},
      {"a sorting key of 100,000 segments", "/Api/TestTeam",
       body({{"Sorting", json(longPath + "+").dump()}}), "Sorting: a path of"},
  };
  for (const HostileCase& testCase : cases) {
    SCOPED_TRACE(testCase.label);
    const HttpResult refused = http.call("POST", server.baseUrl() + testCase.path, testCase.body);
    ASSERT_EQ(refused.status, 400) << refused.body.left(300).toStdString();
    EXPECT_NE(refused.json().at("message").get<std::string>().find(testCase.message),
              std::string::npos)
        << refused.json().at("message");
    expectStillServing();
  }
  // Nothing of the refused posts was stored.
  EXPECT_FALSE(server.record("TestTeam", "t9").has_value());
}

TEST_F(HostileRequestsTest, PathsAndFiltersWithinTheBoundsAreAnswered) {
  // Paths through a table part and references, a dotted sorting key, nested groups.
  zym::ZymCompare filter;
  filter.add("name", "Reds");
  for (int i = 0; i < 5; ++i) {
    zym::ZymCompare outer;
    outer.add("cmp", filter);
    filter = outer;
  }
  const zym::ZymDataRequestParams params(
      {.sorting = "cityId.name-",
       .referenceList = QStringList{"squad.playerId.cityId", "cityId"},
       .compare = filter});
  const HttpResult read = http.postJson(server.baseUrl() + "/Api/TestTeam", params.toJson());
  ASSERT_EQ(read.status, 200) << read.body.toStdString();
  EXPECT_EQ(read.json().at("results").size(), 1u);
}

}  // namespace
}  // namespace backendtest
